// Position and weight arithmetic of the cubic enlargement, shared by
// EnlargeWidth and EnlargeHeight: where an output pixel falls in the source,
// its four Lagrange weights in 16.16 fixed point, and the linear and cubic
// rules that combine source samples.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "imaging/resample/StretchFixedPoint.h"

namespace tavistry::stretch {

// Output pixel i of an enlargement from S to D pixels sits at
// x(i) = i·(S − 1) / (D − 1): the source pixel at or before it and the
// distance past that pixel, in [0, 1).
struct EnlargePosition {
  std::int32_t index = 0;
  long double fraction = 0;
};

// i·(S − 1) is an exact integer, divided in extended precision. 2 ≤ S < D.
EnlargePosition EnlargePositionOf(std::int32_t i, std::int32_t sourceSize,
                                  std::int32_t destinationSize);

// Weights of the source samples p − 1, p, p + 1 and p + 2 for a position a
// fraction f past sample p: the Lagrange basis polynomials through 0, 1, 2, 3
// at t = f + 1, each scaled by 65536 and truncated after adding 0.5.
using CubicWeights = std::array<std::int32_t, 4>;
CubicWeights CubicWeightsFor(long double fraction);

// The integer part of a·(1 − f) + b·f + 0.5 in extended precision.
std::uint8_t LinearBlend(std::uint8_t a, std::uint8_t b, long double fraction);

// The weighted sum of four samples plus 0.5 in fixed point, clamped to 0 … 255
// (the cubic overshoots next to sharp edges), then shifted to an integer.
inline std::uint8_t CubicBlend(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3,
                               const CubicWeights& weights) {
  std::int32_t sum =
      s0 * weights[0] + s1 * weights[1] + s2 * weights[2] + s3 * weights[3] + kFixedHalf;
  sum = std::clamp(sum, std::int32_t{0}, kFixedMaxChannel);
  return static_cast<std::uint8_t>(sum >> kFixedShift);
}

// What one output pixel needs along the enlarged axis.
struct EnlargeTap {
  std::int32_t index;    // source sample p at or before the output position
  long double fraction;  // distance past p, for the linear rule
  CubicWeights weights;  // for samples p − 1 … p + 2, for the cubic rule
};

using TapTable = std::pmr::vector<EnlargeTap>;

// The taps of every output pixel of an enlargement from S to D pixels, in
// workMemory. Throws std::bad_alloc when the table cannot be had.
TapTable MakeTapTable(std::int32_t sourceSize, std::int32_t destinationSize,
                      std::pmr::memory_resource& workMemory);

}  // namespace tavistry::stretch
