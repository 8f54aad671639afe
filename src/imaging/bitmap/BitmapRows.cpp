// Bitmaps as row producers and consumers: one memcpy per row either way.
#include "imaging/bitmap/BitmapRows.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "imaging/ImagingError.h"

namespace tavistry {

RowFormat RowFormatOf(const Bitmap& bitmap) {
  return {
      bitmap.width(),        bitmap.height(),      bitmap.pixelFormat(),      bitmap.colourTable(),
      bitmap.channelMasks(), bitmap.transparent(), bitmap.transparentColour()};
}

void SendRows(const Bitmap& bitmap, RowSink& sink) {
  sink.begin(RowFormatOf(bitmap));
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(bitmap.height()));
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    rows[static_cast<std::size_t>(y)] = bitmap.row(y);
  if (!rows.empty())
    sink.takeRows(rows);
}

void BitmapFromRows::begin(const RowFormat& format) {
  const std::uint64_t stride = Bitmap::StrideFor(format.width, format.pixelFormat);
  // Compares stride against maxBytes divided by height rather than multiplying, so stride times
  // height cannot overflow; with maxBytes 1000 and height 10, a stride of 100 passes and 101
  // throws. A height of 0 skips the test and its division.
  if (format.height > 0 && stride > maxBytes_ / static_cast<std::uint64_t>(format.height))
    throw std::bad_alloc();
  // Uninitialised pixels are acceptable because takeRows writes every byte of each row and take()
  // refuses the bitmap until all rows have come. The assignment also discards any bitmap left by
  // an earlier begin.
  bitmap_ = Bitmap(format.width, format.height, format.pixelFormat, Bitmap::Fill::Uninitialised);
  bitmap_.setColourTable(format.colourTable);
  bitmap_.setChannelMasks(format.channelMasks);
  bitmap_.setTransparent(format.transparent);
  bitmap_.setTransparentColour(format.transparentColour);
  rowsTaken_ = 0;
  begun_ = true;
}

void BitmapFromRows::takeRows(std::span<const std::uint8_t* const> rows) {
  // The remaining room is checked before anything is copied, so a batch that overruns the height
  // copies no row.
  if (!begun_ || rows.size() > static_cast<std::size_t>(bitmap_.height() - rowsTaken_))
    throw AssertionFailure();
  const std::size_t pixelBytes = RowPixelBytes(bitmap_.width(), bitmap_.pixelFormat());
  for (const std::uint8_t* row : rows) {
    std::uint8_t* target = bitmap_.row(rowsTaken_++);
    std::memcpy(target, row, pixelBytes);
    // Zeroing the padding means every byte of the stride holds a defined value, not leftovers of
    // the uninitialised allocation.
    std::memset(target + pixelBytes, 0, bitmap_.stride() - pixelBytes);
  }
}

Bitmap BitmapFromRows::take() {
  if (!begun_ || rowsTaken_ != bitmap_.height())
    throw AssertionFailure();
  // Clearing the flag makes a second take(), or further rows, throw until begin is called again.
  begun_ = false;
  return std::move(bitmap_);
}

}  // namespace tavistry
