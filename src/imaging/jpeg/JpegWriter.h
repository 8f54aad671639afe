// Encoding a sheet as JPEG data in memory with the fixed output profile:
// baseline JFIF 1.01, 4:2:0, the standard tables scaled by the quality, the
// standard Huffman tables and the accurate integer DCT.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// The quality range of the output profile; values outside are clamped by
// libjpeg itself (below 1 counts as 1, above 100 as 100).
inline constexpr int kMinJpegQuality = 0;
inline constexpr int kMaxJpegQuality = 100;

// The longest side libjpeg writes. The file format itself would allow 65535,
// but libjpeg refuses anything above this with its image-too-big error.
inline constexpr std::int32_t kMaxJpegSide = 65500;

// Encodes a 24-bit sheet (rows blue, green, red) at the given quality and
// returns the whole JPEG file. A sheet with no pixels (width or height 0)
// gives no data at all. Throws ImagingError (libjpeg's message number) for an error that
// libjpeg reports, std::bad_alloc when memory runs out, AssertionFailure for a
// bitmap that is not 24 bits per pixel.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& sheet, int quality);

}  // namespace tavistry
