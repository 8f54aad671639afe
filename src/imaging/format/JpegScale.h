// The reduced sizes a JPEG file can be decoded at, shared by the JPEG reader,
// the picture object and the fitting rules.
#pragma once

#include <cstdint>

namespace tavistry {

// 1/1, 1/2, 1/4 or 1/8 of the full size; the value is the denominator.
enum class JpegScale : std::uint8_t { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };

// The size of one side decoded at scale: ceil(side / n), as libjpeg computes it.
constexpr std::int32_t ScaledSide(std::int32_t side, JpegScale scale) {
  const auto n = static_cast<std::int64_t>(scale);
  return static_cast<std::int32_t>((std::int64_t{side} + n - 1) / n);
}

}  // namespace tavistry
