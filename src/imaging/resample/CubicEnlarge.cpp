// The arithmetic of the cubic enlargement in extended precision: output
// positions, four-point Lagrange weights in 16.16 fixed point, the linear rule
// for the first and last source span, and the table of taps both passes use.
#include "imaging/resample/CubicEnlarge.h"

namespace tavistry::stretch {
namespace {

constexpr long double kSixth = 1.0L / 6.0L;  // held in extended precision like every factor

// One polynomial weight: the first factor times 65536, times the second and
// third factors, times the constant, plus 0.5, truncated toward zero, in that
// order and in extended precision. Truncation toward zero moves a negative
// weight whose scaled value is whole one unit nearer zero (−3584 → −3583).
std::int32_t PolynomialWeight(long double first, long double second, long double third,
                              long double constant) {
  return static_cast<std::int32_t>(first * kFixedOne * second * third * constant + 0.5L);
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

}  // namespace tavistry::stretch
