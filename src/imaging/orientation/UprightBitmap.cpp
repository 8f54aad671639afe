// Stored rows put in their upright places. A row that stays a row is copied
// (reversed for a mirror); a row that becomes a column is written a batch of
// rows at a time, so that each upright row gets a run of neighbouring pixels
// per batch rather than one.
#include "imaging/orientation/UprightBitmap.h"

#include <cstring>
#include <new>
#include <utility>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/orientation/PixelMove.h"

namespace tavistry {
namespace {

// Where a stored row or column goes: position if read forwards, else from
// the other end of an axis of length sides.
std::int32_t Place(std::int32_t position, std::int32_t sides, bool reverse) {
  return reverse ? sides - 1 - position : position;
}

template <int Bits>
void PlaceRows(std::span<const std::uint8_t* const> rows, std::int32_t firstStoredY,
               std::int32_t storedWidth, std::int32_t storedHeight, OrientationSteps steps,
               Bitmap& upright) {
  if (!steps.swapAxes) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::int32_t storedY = firstStoredY + static_cast<std::int32_t>(i);
      std::uint8_t* target = upright.row(Place(storedY, storedHeight, steps.reverseY));
      if (steps.reverseX) {
        pixel_move::MirrorRow<Bits>(rows[i], target, storedWidth);
      } else {
        std::memcpy(target, rows[i], RowPixelBytes(storedWidth, upright.pixelFormat()));
      }
    }
    return;
  }
  // Stored pixel (x, y) goes to upright row x' and column y'.
  for (std::int32_t x = 0; x < storedWidth; ++x) {
    std::uint8_t* target = upright.row(Place(x, storedWidth, steps.reverseX));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::int32_t storedY = firstStoredY + static_cast<std::int32_t>(i);
      pixel_move::MovePixel<Bits>(rows[i], x, target, Place(storedY, storedHeight, steps.reverseY));
    }
  }
}

}  // namespace

void UprightBitmapFromRows::begin(const RowFormat& format) {
  const bool swap = SwapsSides(orientation_);
  const std::int32_t width = swap ? format.height : format.width;
  const std::int32_t height = swap ? format.width : format.height;
  const std::uint64_t stride = Bitmap::StrideFor(width, format.pixelFormat);
  if (height > 0 && stride > maxBytes_ / static_cast<std::uint64_t>(height))
    throw std::bad_alloc();
  // Zero fill keeps the padding and the unused bits of packed rows defined.
  upright_ = Bitmap(width, height, format.pixelFormat, Bitmap::Fill::Zero);
  upright_.setColourTable(format.colourTable);
  upright_.setChannelMasks(format.channelMasks);
  upright_.setTransparent(format.transparent);
  upright_.setTransparentColour(format.transparentColour);
  storedWidth_ = format.width;
  storedHeight_ = format.height;
  rowsTaken_ = 0;
  begun_ = true;
}

void UprightBitmapFromRows::takeRows(std::span<const std::uint8_t* const> rows) {
  if (!begun_ || rows.size() > static_cast<std::size_t>(storedHeight_ - rowsTaken_))
    throw AssertionFailure();
  if (upright_.empty()) {  // rows without pixels have nothing to place
    rowsTaken_ += static_cast<std::int32_t>(rows.size());
    return;
  }
  pixel_move::WithPixelBits(upright_.pixelFormat(), [&](auto bits) {
    PlaceRows<decltype(bits)::value>(rows, rowsTaken_, storedWidth_, storedHeight_,
                                     StepsOf(orientation_), upright_);
  });
  rowsTaken_ += static_cast<std::int32_t>(rows.size());
}

Bitmap UprightBitmapFromRows::take() {
  if (!begun_ || rowsTaken_ != storedHeight_)
    throw AssertionFailure();
  begun_ = false;
  return std::move(upright_);
}

Bitmap UprightBitmap(const Bitmap& stored, Orientation orientation) {
  UprightBitmapFromRows upright(orientation);
  SendRows(stored, upright);
  return upright.take();
}

}  // namespace tavistry
