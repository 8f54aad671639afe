// The steps every JPEG decode shares once libjpeg's output parameters are set:
// the pixel budget checked before anything is allocated, and the rows decoded
// straight into a Bitmap's rows.
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/decode/JpegDecompressor.h"

namespace tavistry {

// Throws std::bad_alloc when the output of info (after its output dimensions
// are calculated) would exceed the decode budget at bytesPerPixel.
void CheckDecodeBudget(const jpeg_decompress_struct& info, int bytesPerPixel);

// Sets every byte of the rows from firstRow on to zero.
void ClearRowsFrom(Bitmap& bitmap, std::int32_t firstRow);

// Decodes all remaining output rows into bitmap's rows, whose layout must be
// libjpeg's output layout.
void DecodeRowsInPlace(JpegDecompressor& jpeg, Bitmap& bitmap);

}  // namespace tavistry
