// Encoding a sheet losslessly as a PNG file in memory (8-bit RGB, through
// libpng), for checking a sheet pixel by pixel or editing it further.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// The longest side a PNG file records: its header holds each side as a
// four-byte number below 2^31, the same bound as a Bitmap's sides.
inline constexpr std::int32_t kMaxPngSide = 2147483647;

// Encodes a 24-bit bitmap (rows blue, green, red) of at least 1 x 1 pixels as
// a non-interlaced 8-bit RGB PNG file. Throws ImagingError with libpng's
// message, std::bad_alloc when memory runs out, AssertionFailure for a bitmap
// that is empty or not 24 bits per pixel.
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);

}  // namespace tavistry
