// The four one-axis resampling passes as the stretch driver calls them: each
// takes its work memory from a given resource and says whether it ran, so that
// the driver (and tests) can tell a pass that had no memory from one that did.
#pragma once

#include <cstdint>
#include <memory_resource>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry::stretch {

enum class PassOutcome {
  Completed,     // every destination pixel is written
  NoWorkMemory,  // the work tables could not be had; nothing was written
};

// Each pass reports its progress value first (0 for the width, 50 for the
// height), then obtains its tables from workMemory. std::bad_alloc from the
// tables is answered with NoWorkMemory; any other error propagates. Throws
// std::invalid_argument, before doing anything, when source and destination
// do not have the shapes the pass needs (see StretchUtils.h).
PassOutcome RunEnlargeWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                            std::pmr::memory_resource& workMemory);
PassOutcome RunEnlargeHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                             std::pmr::memory_resource& workMemory);
PassOutcome RunReduceWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                           std::pmr::memory_resource& workMemory);
PassOutcome RunReduceHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                            std::pmr::memory_resource& workMemory);

// StretchBitmap with the passes' work memory taken from workMemory.
void StretchBitmapUsing(Bitmap* bitmap, std::int32_t newWidth, std::int32_t newHeight,
                        TStretchProgress progress, std::pmr::memory_resource& workMemory);

// Throws std::invalid_argument unless both bitmaps are 24-bit, the destination
// is at least 1 pixel along the processed axis and the other axis matches.
void CheckPassShapes(const Bitmap& source, const Bitmap& destination, bool widthAxis);

}  // namespace tavistry::stretch
