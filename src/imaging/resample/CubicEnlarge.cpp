// Cubic enlargement along one axis (EnlargeWidth, EnlargeHeight): four-point
// Lagrange interpolation with 16.16 weights computed once per output column or
// row, linear interpolation in the first and last source span.
#include "imaging/resample/CubicEnlarge.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "imaging/resample/StretchPasses.h"

namespace tavistry::stretch {
namespace {

constexpr int kChannels = 3;
constexpr long double kSixth = 1.0L / 6.0L;  // held in extended precision like every factor

// One polynomial weight: the first factor times 65536, times the second and
// third factors, times the constant, plus 0.5, truncated toward zero, in that
// order and in extended precision. Truncation toward zero moves a negative
// weight whose scaled value is whole one unit nearer zero (−3584 → −3583).
std::int32_t PolynomialWeight(long double first, long double second, long double third,
                              long double constant) {
  return static_cast<std::int32_t>(first * kFixedOne * second * third * constant + 0.5L);
}

// What one output pixel needs along the enlarged axis.
struct EnlargeTap {
  std::int32_t index;    // source sample p at or before the output position
  long double fraction;  // distance past p, for the linear rule
  CubicWeights weights;  // for samples p − 1 … p + 2, for the cubic rule
};

using TapTable = std::pmr::vector<EnlargeTap>;

TapTable MakeTapTable(std::int32_t sourceSize, std::int32_t destinationSize,
                      std::pmr::memory_resource& workMemory) {
  TapTable taps(static_cast<std::size_t>(destinationSize), &workMemory);
  for (std::int32_t i = 0; i < destinationSize; ++i) {
    const EnlargePosition position = EnlargePositionOf(i, sourceSize, destinationSize);
    taps[static_cast<std::size_t>(i)] = {position.index, position.fraction,
                                         CubicWeightsFor(position.fraction)};
  }
  return taps;
}

const std::uint8_t* PixelAt(const std::uint8_t* row, std::int32_t x) {
  return row + static_cast<std::ptrdiff_t>(kChannels) * x;
}
std::uint8_t* PixelAt(std::uint8_t* row, std::int32_t x) {
  return row + static_cast<std::ptrdiff_t>(kChannels) * x;
}

// One output row of EnlargeWidth: linear while p < 1, cubic while p < S − 2,
// linear while p < S − 1, and the last column copies the last source pixel.
void EnlargeRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                const TapTable& taps) {
  const auto count = static_cast<std::int32_t>(taps.size());
  std::int32_t i = 0;
  const auto linearRun = [&](std::int32_t indexBelow) {
    for (; i < count && taps[static_cast<std::size_t>(i)].index < indexBelow; ++i) {
      const EnlargeTap& tap = taps[static_cast<std::size_t>(i)];
      const std::uint8_t* left = PixelAt(source, tap.index);
      std::uint8_t* out = PixelAt(destination, i);
      for (int c = 0; c < kChannels; ++c) {
        out[c] = LinearBlend(left[c], left[kChannels + c], tap.fraction);
      }
    }
  };
  linearRun(1);
  for (; i < count && taps[static_cast<std::size_t>(i)].index < sourceSize - 2; ++i) {
    const EnlargeTap& tap = taps[static_cast<std::size_t>(i)];
    const std::uint8_t* s = PixelAt(source, tap.index - 1);
    std::uint8_t* out = PixelAt(destination, i);
    for (int c = 0; c < kChannels; ++c) {
      out[c] = CubicBlend(s[c], s[kChannels + c], s[2 * kChannels + c], s[3 * kChannels + c],
                          tap.weights);
    }
  }
  linearRun(sourceSize - 1);
  const std::uint8_t* last = PixelAt(source, sourceSize - 1);
  std::uint8_t* out = PixelAt(destination, count - 1);
  for (int c = 0; c < kChannels; ++c)
    out[c] = last[c];
}

void CubicRows(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
               const std::uint8_t* r3, std::uint8_t* out, std::size_t bytes,
               const CubicWeights& weights) {
  for (std::size_t b = 0; b < bytes; ++b)
    out[b] = CubicBlend(r0[b], r1[b], r2[b], r3[b], weights);
}

void LinearRows(const std::uint8_t* upper, const std::uint8_t* lower, std::uint8_t* out,
                std::size_t bytes, long double fraction) {
  for (std::size_t b = 0; b < bytes; ++b)
    out[b] = LinearBlend(upper[b], lower[b], fraction);
}

}  // namespace

EnlargePosition EnlargePositionOf(std::int32_t i, std::int32_t sourceSize,
                                  std::int32_t destinationSize) {
  // A 64-bit product equals the 32-bit one wherever that fits and stays exact
  // beyond, when (D − 1)·(S − 1) exceeds 2^31.
  const std::int64_t numerator = std::int64_t{i} * (sourceSize - 1);
  const long double x =
      static_cast<long double>(numerator) / static_cast<long double>(destinationSize - 1);
  const auto index = static_cast<std::int32_t>(x);
  return {index, x - index};
}

CubicWeights CubicWeightsFor(long double fraction) {
  const long double t = fraction + 1.0L;
  return {PolynomialWeight(t - 1, t - 2, t - 3, -kSixth),  //
          PolynomialWeight(t, t - 2, t - 3, 0.5L),         //
          PolynomialWeight(t, t - 1, t - 3, -0.5L),        //
          PolynomialWeight(t, t - 1, t - 2, kSixth)};
}

std::uint8_t LinearBlend(std::uint8_t a, std::uint8_t b, long double fraction) {
  const long double value = a * (1.0L - fraction) + b * fraction + 0.5L;
  return static_cast<std::uint8_t>(static_cast<std::int32_t>(value));
}

PassOutcome RunEnlargeWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                            std::pmr::memory_resource& workMemory) {
  CheckPassShapes(source, destination, /*widthAxis=*/true);
  if (source.width() < 2 || destination.width() <= source.width()) {
    throw std::invalid_argument("EnlargeWidth: needs 2 <= source width < destination width");
  }
  ReportProgress(0, progress);
  TapTable taps;
  try {
    taps = MakeTapTable(source.width(), destination.width(), workMemory);
  } catch (const std::bad_alloc&) {
    return PassOutcome::NoWorkMemory;
  }
  for (std::int32_t y = 0; y < source.height(); ++y) {
    EnlargeRow(source.row(y), destination.row(y), source.width(), taps);
  }
  return PassOutcome::Completed;
}

PassOutcome RunEnlargeHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                             std::pmr::memory_resource& workMemory) {
  CheckPassShapes(source, destination, /*widthAxis=*/false);
  const std::int32_t sourceSize = source.height();
  if (sourceSize < 2 || destination.height() <= sourceSize) {
    throw std::invalid_argument("EnlargeHeight: needs 2 <= source height < destination height");
  }
  ReportProgress(50, progress);
  TapTable taps;
  try {
    taps = MakeTapTable(sourceSize, destination.height(), workMemory);
  } catch (const std::bad_alloc&) {
    return PassOutcome::NoWorkMemory;
  }
  const std::size_t bytes = static_cast<std::size_t>(kChannels) * source.width();
  for (std::int32_t i = 0; i < destination.height(); ++i) {
    const EnlargeTap& tap = taps[static_cast<std::size_t>(i)];
    const std::int32_t p = tap.index;
    std::uint8_t* out = destination.row(i);
    if (p == sourceSize - 1) {
      std::copy_n(source.row(p), bytes, out);
    } else if (p != 0 && p != sourceSize - 2) {
      CubicRows(source.row(p - 1), source.row(p), source.row(p + 1), source.row(p + 2), out, bytes,
                tap.weights);
    } else {
      LinearRows(source.row(p), source.row(p + 1), out, bytes, tap.fraction);
    }
  }
  return PassOutcome::Completed;
}

}  // namespace tavistry::stretch
