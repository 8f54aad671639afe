// The reduced sizes a JPEG file can be decoded at, shared by the JPEG decoders,
// the picture object and the fitting rules.
#pragma once

#include <cstdint>

namespace tavistry {

// 1/1, 1/2, 1/4 or 1/8 of the full size; the value is the denominator.
enum class JpegScale : std::uint8_t { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };

}  // namespace tavistry
