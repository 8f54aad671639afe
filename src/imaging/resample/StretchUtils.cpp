// The stretch driver: scales a bitmap in place one axis at a time, width
// first, choosing per axis between cubic enlargement and area-average
// reduction, and sends pictures one pixel wide or high to the bilinear path.
// The passes themselves live in ReduceWidth.cpp, ReduceHeight.cpp,
// EnlargeWidth.cpp, EnlargeHeight.cpp and StretchThin.cpp.
#include "imaging/resample/StretchUtils.h"

#include <stdexcept>

#include "imaging/resample/StretchPasses.h"

namespace tavistry {
namespace {

enum class Axis { Width, Height };

stretch::PassOutcome RunPass(Axis axis, const Bitmap& source, Bitmap& destination,
                             TStretchProgress progress, std::pmr::memory_resource& workMemory) {
  if (axis == Axis::Width) {
    return destination.width() > source.width()
               ? stretch::RunEnlargeWidth(source, destination, progress, workMemory)
               : stretch::RunReduceWidth(source, destination, progress, workMemory);
  }
  return destination.height() > source.height()
             ? stretch::RunEnlargeHeight(source, destination, progress, workMemory)
             : stretch::RunReduceHeight(source, destination, progress, workMemory);
}

// Resamples one axis of the 24-bit bitmap into a new bitmap of the target
// size, which then replaces it with the bitmap's transparency settings. The
// new bitmap starts unfilled, as a completed pass writes every pixel; a pass
// without work memory leaves the axis resized with the old pixels at the
// top-left and white in any new area, as a plain resize does.
void StretchAxis(Bitmap& bitmap, Axis axis, std::int32_t size, TStretchProgress progress,
                 std::pmr::memory_resource& workMemory) {
  const std::int32_t width = axis == Axis::Width ? size : bitmap.width();
  const std::int32_t height = axis == Axis::Height ? size : bitmap.height();
  Bitmap resampled(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  const stretch::PassOutcome outcome = RunPass(axis, bitmap, resampled, progress, workMemory);
  if (outcome == stretch::PassOutcome::NoWorkMemory) {
    bitmap.setSize(width, height);
    return;
  }
  resampled.setTransparent(bitmap.transparent());
  resampled.setTransparentColour(bitmap.transparentColour());
  bitmap = std::move(resampled);
}

}  // namespace

void ReportProgress(std::int32_t percent, TStretchProgress callback) {
  if (callback != nullptr)
    callback(percent);
}

void StretchBitmap(Bitmap* bitmap, std::int32_t newWidth, std::int32_t newHeight,
                   TStretchProgress progress) {
  stretch::StretchBitmapUsing(bitmap, newWidth, newHeight, progress,
                              *std::pmr::new_delete_resource());
}

namespace stretch {

void StretchBitmapUsing(Bitmap* bitmap, std::int32_t newWidth, std::int32_t newHeight,
                        TStretchProgress progress, std::pmr::memory_resource& workMemory) {
  if (bitmap == nullptr || bitmap->empty())
    return;
  if (newWidth < 1 || newHeight < 1) {
    throw std::invalid_argument("StretchBitmap: target size below 1 x 1");
  }
  if (bitmap->width() == 1 || bitmap->height() == 1) {
    StretchThin(*bitmap, newWidth, newHeight);
    return;
  }
  bitmap->convertTo24Bits();
  if (newWidth != bitmap->width()) {
    StretchAxis(*bitmap, Axis::Width, newWidth, progress, workMemory);
  }
  if (newHeight != bitmap->height()) {
    StretchAxis(*bitmap, Axis::Height, newHeight, progress, workMemory);
  }
}

void CheckPassShapes(const Bitmap& source, const Bitmap& destination, bool widthAxis) {
  if (source.pixelFormat() != PixelFormat::Bgr24 ||
      destination.pixelFormat() != PixelFormat::Bgr24) {
    throw std::invalid_argument("stretch pass: bitmaps must be 24 bits per pixel");
  }
  const bool otherAxisMatches =
      widthAxis ? source.height() == destination.height() : source.width() == destination.width();
  const std::int32_t size = widthAxis ? destination.width() : destination.height();
  if (!otherAxisMatches || size < 1) {
    throw std::invalid_argument("stretch pass: destination does not fit the source");
  }
}

}  // namespace stretch
}  // namespace tavistry
