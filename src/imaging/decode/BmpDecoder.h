// Decoding a BMP file's bytes into a Bitmap with our own reader: palettes,
// 16/32-bit masks, OS/2 and Windows headers, both row orders, RLE4 and RLE8.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// A zero-byte file gives an empty 0 x 0 bitmap. Throws ImagingError with the
// decoder's error text, or std::bad_alloc.
Bitmap DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace tavistry
