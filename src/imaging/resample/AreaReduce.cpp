// The span arithmetic of the area-average reduction in extended precision:
// span boundaries, the span divisor and the limits of 32-bit sums.
#include "imaging/resample/AreaReduce.h"

#include "imaging/resample/StretchFixedPoint.h"

namespace tavistry::stretch {
namespace {

constexpr std::int32_t kMaxPixelsPerSpan = 128;  // beyond it a 32-bit sum of 255s overflows
constexpr std::int32_t kMaxSize32 = 32767;       // beyond it S·65536 leaves 32 bits

}  // namespace

SpanBoundary ReduceBoundary(std::int32_t k, std::int32_t sourceSize, std::int32_t destinationSize) {
  // A 64-bit product equals the 32-bit one inside the limits (k·S < 2^30 there)
  // and stays exact beyond them.
  const std::int64_t numerator = std::int64_t{k} * sourceSize;
  const long double x =
      static_cast<long double>(numerator) / static_cast<long double>(destinationSize);
  const auto index = static_cast<std::int32_t>(x);
  const auto fraction = static_cast<std::int32_t>((x - index) * kFixedOne);
  return {index, fraction};
}

ReduceDivisor ReduceDivisorFor(std::int32_t sourceSize, std::int32_t destinationSize) {
  const std::int64_t spanTimesD = std::int64_t{sourceSize} * kFixedOne;
  const auto scale = static_cast<std::int64_t>(
      static_cast<long double>(spanTimesD) / static_cast<long double>(destinationSize) + 0.5L);
  return {scale, (scale + 1) / 2};
}

bool ReduceFitsIn32Bits(std::int32_t sourceSize, std::int32_t destinationSize) {
  return sourceSize <= kMaxSize32 &&
         std::int64_t{sourceSize} <= std::int64_t{kMaxPixelsPerSpan} * destinationSize;
}

}  // namespace tavistry::stretch
