// Resampling a Bitmap in place: area averaging where an axis shrinks, cubic
// interpolation where it grows, one axis at a time (width first), and a
// bilinear path for pictures one pixel wide or high.
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// Optional progress callback: receives the percentage of the work reached.
using TStretchProgress = void (*)(std::int32_t percent);

// Calls the callback with the percentage when there is one.
void ReportProgress(std::int32_t percent, TStretchProgress callback);

// Scales the bitmap in place to newWidth x newHeight (each at least 1) and
// leaves it at 24 bits per pixel. A null or empty bitmap is left alone.
void StretchBitmap(Bitmap* bitmap, std::int32_t newWidth, std::int32_t newHeight,
                   TStretchProgress progress = nullptr);

// The passes. The source is 24-bit and only read; the destination already has
// the target size on the processed axis and the source's size on the other.
// A pass that cannot get memory for its tables writes nothing and returns.
void EnlargeWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress);
void EnlargeHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress);
void ReduceWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress);
void ReduceHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress);

// Bilinear, centre-aligned resampling of both axes at once; the result is a
// new 24-bit bitmap without transparency key. Throws AssertionFailure when the
// bitmap is smaller than 1 x 1, before changing anything.
void StretchThin(Bitmap& bitmap, std::int32_t newWidth, std::int32_t newHeight);

}  // namespace tavistry
