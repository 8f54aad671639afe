// The 16.16 fixed-point constants that the resampling passes share: weights,
// positions and sums are integers scaled by 65536.
#pragma once

#include <cstdint>

namespace tavistry::stretch {

inline constexpr int kFixedShift = 16;
inline constexpr std::int32_t kFixedOne = std::int32_t{1} << kFixedShift;  // 1.0
inline constexpr std::int32_t kFixedHalf = kFixedOne / 2;                  // 0.5, for rounding
inline constexpr std::int32_t kFixedMaxChannel = 255 * kFixedOne;          // 255.0

}  // namespace tavistry::stretch
