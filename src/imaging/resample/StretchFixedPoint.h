// The number formats the resampling passes share: 16.16 fixed point (weights,
// positions and sums are integers scaled by 65536) and x86's 80-bit extended
// precision for positions, weights and blends.
#pragma once

#include <cstdint>
#include <limits>

namespace tavistry::stretch {

inline constexpr int kFixedShift = 16;
inline constexpr std::int32_t kFixedOne = std::int32_t{1} << kFixedShift;  // 1.0
inline constexpr std::int32_t kFixedHalf = kFixedOne / 2;                  // 0.5, for rounding
inline constexpr std::int32_t kFixedMaxChannel = 255 * kFixedOne;          // 255.0

// Span boundaries, cubic positions and weights, and the bilinear samples are
// defined by their values in 80-bit extended precision (a 64-bit mantissa):
// with another long double (a 53-bit double, a 113-bit quad) truncations
// and ties fall differently and outputs change in the last bit.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the resampling needs x86's 80-bit long double");

}  // namespace tavistry::stretch
