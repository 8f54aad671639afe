// A Bitmap at either end of a row stream: filled from the rows a producer
// hands on, or handing its own rows to a consumer.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"

namespace tavistry {

// The format a bitmap's rows are announced in: its size, pixel format, colour
// table, channel masks and transparency key.
RowFormat RowFormatOf(const Bitmap& bitmap);

// Hands every row of bitmap to sink, top to bottom, after announcing its format.
void SendRows(const Bitmap& bitmap, RowSink& sink);

// Collects the rows it is given into a new Bitmap of the announced format,
// with its colour table, masks and key. The padding after each row's pixels
// is zero.
class BitmapFromRows final : public RowSink {
 public:
  // A bitmap of at most maxBytes (rows with their padding).
  explicit BitmapFromRows(std::uint64_t maxBytes = UINT64_MAX) : maxBytes_(maxBytes) {}

  // Allocates the bitmap; throws std::bad_alloc when it would take more than
  // maxBytes or cannot be had.
  void begin(const RowFormat& format) override;
  // Throws AssertionFailure for rows beyond the announced height.
  void takeRows(std::span<const std::uint8_t* const> rows) override;

  // The bitmap, once every row has come; throws AssertionFailure before.
  Bitmap take();

 private:
  std::uint64_t maxBytes_;
  Bitmap bitmap_;
  std::int32_t rowsTaken_ = 0;
  bool begun_ = false;
};

}  // namespace tavistry
