// Bilinear, centre-aligned resampling of both axes at once, in floating point:
// the path for pictures one pixel wide or high, which the one-axis passes
// cannot take since they need two pixels along an axis.
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/resample/StretchFixedPoint.h"  // the extended precision
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

constexpr int kChannels = 3;

// Where an output sample falls in the source: the two neighbouring pixels
// (clamped at the edges, where they coincide) and the distance past the first.
struct BilinearSample {
  std::int32_t low;
  std::int32_t high;
  long double fraction;
};

// (i + 0.5)·scale − 0.5 is evaluated in extended precision and stored as a
// double; that rounding decides ties (2 → 3 pixels puts the middle sample just
// below 0.5). The sample never lies below −0.5 nor beyond size − 0.5.
BilinearSample SampleAt(std::int32_t i, double scale, std::int32_t sourceSize) {
  const auto position = static_cast<double>((static_cast<long double>(i) + 0.5L) * scale - 0.5L);
  const auto below = static_cast<std::int32_t>(std::floor(position));
  return {below < 0 ? 0 : below, below + 1 > sourceSize - 1 ? sourceSize - 1 : below + 1,
          position - below};
}

// Source size over target size, evaluated in extended precision and held as a double.
double ScaleOf(std::int32_t sourceSize, std::int32_t targetSize) {
  return static_cast<double>(static_cast<long double>(sourceSize) /
                             static_cast<long double>(targetSize));
}

// A + fx·(B − A) + fy·(C − A) + fx·fy·(D − B − C + A), summed in extended
// precision in the order fx·(B − A), fx·(D − B − C + A)·fy, fy·(C − A), A, and
// rounded to the nearest integer, ties to even.
std::uint8_t Interpolate(int a, int b, int c, int d, long double fx, long double fy) {
  long double value = fx * (b - a);
  value += fx * (d - b - c + a) * fy;
  value += fy * (c - a);
  value += a;
  return static_cast<std::uint8_t>(std::lrint(value));
}

}  // namespace

void StretchThin(Bitmap& bitmap, std::int32_t newWidth, std::int32_t newHeight) {
  const std::int32_t sourceWidth = bitmap.width();
  const std::int32_t sourceHeight = bitmap.height();
  if (sourceWidth < 1 || sourceHeight < 1)
    throw AssertionFailure();
  if (newWidth < 1 || newHeight < 1) {
    throw std::invalid_argument("StretchThin: target size below 1 x 1");
  }
  const double scaleX = ScaleOf(sourceWidth, newWidth);
  const double scaleY = ScaleOf(sourceHeight, newHeight);

  Bitmap destination(newWidth, newHeight, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  Bitmap converted;  // only needed when the caller's bitmap is not 24-bit already
  const Bitmap* source = &bitmap;
  if (bitmap.pixelFormat() != PixelFormat::Bgr24) {
    converted = bitmap;
    converted.convertTo24Bits();
    source = &converted;
  }

  // Column samples are the same for every row, so they are worked out once.
  std::vector<BilinearSample> columns(static_cast<std::size_t>(newWidth));
  for (std::int32_t x = 0; x < newWidth; ++x) {
    columns[static_cast<std::size_t>(x)] = SampleAt(x, scaleX, sourceWidth);
  }
  for (std::int32_t y = 0; y < newHeight; ++y) {
    const BilinearSample row = SampleAt(y, scaleY, sourceHeight);
    const std::uint8_t* upper = source->row(row.low);
    const std::uint8_t* lower = source->row(row.high);
    std::uint8_t* out = destination.row(y);
    for (const BilinearSample& column : columns) {
      const std::ptrdiff_t left = kChannels * static_cast<std::ptrdiff_t>(column.low);
      const std::ptrdiff_t right = kChannels * static_cast<std::ptrdiff_t>(column.high);
      for (int c = 0; c < kChannels; ++c) {
        *out++ = Interpolate(upper[left + c], upper[right + c], lower[left + c], lower[right + c],
                             column.fraction, row.fraction);
      }
    }
  }
  // The new bitmap carries no transparency key: the caller's key is gone.
  bitmap = std::move(destination);
}

}  // namespace tavistry
