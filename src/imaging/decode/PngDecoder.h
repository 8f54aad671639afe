// Decoding a PNG file's bytes into a Bitmap (through libpng), keeping the
// colour type's natural layout: gray and indexed pictures as colour-table
// bitmaps, colour pictures at 24 bits, with the file's transparency key.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// Throws ImagingError with the decoder's error text, or std::bad_alloc.
Bitmap DecodePng(std::span<const std::uint8_t> file);

}  // namespace tavistry
