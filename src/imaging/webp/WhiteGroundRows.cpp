// White rows and blended rows, through one batch of eight.
#include "WhiteGroundRows.h"

#include <algorithm>
#include <cstring>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/AlphaOverWhite.h"

namespace tavistry {
namespace {

constexpr std::size_t kBgrBytes = 3;
constexpr std::uint8_t kWhiteSample = 0xFF;

}  // namespace

// The batch holds RowBatch::kRows rows of 3 x width bytes. Its bytes start unknown, so
// colouredPixels_ counts the row as coloured until a white fill clears it.
WhiteGroundRows::WhiteGroundRows(RowSink& sink, std::int32_t width)
    : sink_(sink),
      width_(width),
      batch_(kBgrBytes * static_cast<std::size_t>(width)),
      colouredPixels_(width) {}

// This announces Bgr24 rows of width x height, and it comes before any rows are sent.
void WhiteGroundRows::begin(std::int32_t height) {
  RowFormat format;
  format.width = width_;
  format.height = height;
  format.pixelFormat = PixelFormat::Bgr24;
  sink_.begin(format);
}

void WhiteGroundRows::sendWhite(std::int64_t count) {
  if (count <= 0)
    return;  // the batch keeps what it holds, and what is known of it
  const std::size_t rowBytes = kBgrBytes * static_cast<std::size_t>(width_);
  // Every row of the batch is whitened once, then reused for all count rows.
  for (std::size_t i = 0; i < RowBatch::kRows; ++i)
    std::memset(batch_.row(i), kWhiteSample, rowBytes);
  // The batch is now all white, so a following sendBlended needs no clearing.
  colouredPixels_ = 0;
  while (count > 0) {
    const auto now = static_cast<std::size_t>(std::min<std::int64_t>(count, RowBatch::kRows));
    batch_.sendTo(sink_, now);
    count -= static_cast<std::int64_t>(now);
  }
}

void WhiteGroundRows::sendBlended(std::span<const std::uint8_t* const> rows, std::int32_t left,
                                  std::int32_t pixels) {
  // The run must lie within the row.
  if (left < 0 || pixels < 0 || left > width_ - pixels)
    throw AssertionFailure();
  // Columns that earlier rows coloured and these leave alone are made white.
  const bool coveredNow =
      colouredPixels_ == 0 ||
      (colouredLeft_ >= left && colouredLeft_ + colouredPixels_ <= left + pixels);
  // For example, earlier rows coloured left 10, 20 pixels. A new run at left 0, 40 pixels covers
  // them and needs no clearing. A run at left 15, 10 pixels leaves columns 10 to 14 and 25 to 29
  // coloured, so the batch is whitened first.
  if (!coveredNow) {
    for (std::size_t i = 0; i < RowBatch::kRows; ++i)
      std::memset(batch_.row(i), kWhiteSample, kBgrBytes * static_cast<std::size_t>(width_));
  }
  colouredLeft_ = left;
  colouredPixels_ = pixels;
  // Only the run's bytes are overwritten; columns outside it keep their white.
  const std::size_t offset = kBgrBytes * static_cast<std::size_t>(left);
  while (!rows.empty()) {
    const std::size_t count = std::min(rows.size(), RowBatch::kRows);
    for (std::size_t i = 0; i < count; ++i)
      AlphaOverWhiteRow(rows[i], batch_.row(i) + offset, static_cast<std::size_t>(pixels), 3);
    // Rows go out in batches of up to kRows, so 20 rows with kRows of 8 send 8, 8, then 4.
    batch_.sendTo(sink_, count);
    rows = rows.subspan(count);
  }
}

}  // namespace tavistry
