// Mirroring rows in passing, through a few rows of scratch.
#include "imaging/orientation/MirroredRows.h"

#include <algorithm>

#include "imaging/orientation/PixelMove.h"

namespace tavistry {
namespace {

// Rows mirrored before they are handed on together: the batch the decoders
// hand over, so a batch passes on whole.
constexpr std::size_t kBatchRows = 8;

}  // namespace

void MirroredRows::begin(const RowFormat& format) {
  format_ = format;
  // Zero, so that the unused bits at the end of a packed row stay defined.
  const std::size_t rowBytes = RowPixelBytes(format.width, format.pixelFormat);
  scratch_.assign(kBatchRows * rowBytes, 0);
  scratchRows_.resize(kBatchRows);
  for (std::size_t i = 0; i < kBatchRows; ++i)
    scratchRows_[i] = scratch_.data() + i * rowBytes;
  next_.begin(format);
}

void MirroredRows::takeRows(std::span<const std::uint8_t* const> rows) {
  while (!rows.empty()) {
    const std::size_t count = std::min(rows.size(), kBatchRows);
    pixel_move::WithPixelBits(format_.pixelFormat, [&](auto bits) {
      for (std::size_t i = 0; i < count; ++i) {
        pixel_move::MirrorRow<decltype(bits)::value>(rows[i], scratchRows_[i], format_.width);
      }
    });
    next_.takeRows(std::span<const std::uint8_t* const>(scratchRows_.data(), count));
    rows = rows.subspan(count);
  }
}

}  // namespace tavistry
