// The upright picture gathered whole from its stored rows: each stored row is
// put in its upright place as it arrives (a row, reversed or not, or a column
// when the picture turns a quarter), so the stored picture is never held.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/orientation/Orientation.h"

namespace tavistry {

class UprightBitmapFromRows final : public RowSink {
 public:
  // Rows of a picture stored in orientation, gathered into a bitmap of at most
  // maxBytes (rows with their padding).
  explicit UprightBitmapFromRows(Orientation orientation, std::uint64_t maxBytes = UINT64_MAX)
      : orientation_(orientation), maxBytes_(maxBytes) {}

  // Allocates the upright bitmap (the announced sides swapped when the
  // orientation turns a quarter), with the announced colour table, masks and
  // key. Throws std::bad_alloc when it would take more than maxBytes or
  // cannot be had.
  void begin(const RowFormat& format) override;
  // Throws AssertionFailure for rows before begin() or beyond the announced height.
  void takeRows(std::span<const std::uint8_t* const> rows) override;

  // The upright bitmap, in the stored pixel format, with zero padding after
  // each row's pixels, once every row has come; throws AssertionFailure before.
  Bitmap take();

 private:
  Orientation orientation_;
  std::uint64_t maxBytes_;
  std::int32_t storedWidth_ = 0;
  std::int32_t storedHeight_ = 0;
  std::int32_t rowsTaken_ = 0;
  bool begun_ = false;
  Bitmap upright_;
};

// The upright picture of stored, a picture stored in orientation.
Bitmap UprightBitmap(const Bitmap& stored, Orientation orientation);

}  // namespace tavistry
