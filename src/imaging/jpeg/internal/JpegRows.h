// The steps JPEG decodes share once libjpeg's output parameters are set: the
// budget checks before anything big is allocated or decoded, and the rows
// decoded straight into a Bitmap's rows.
#pragma once

#include <cstdint>

#include "JpegDecompressor.h"
#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// Throws std::bad_alloc when the whole output of jpeg at bytesPerPixel would
// exceed its budget; for decodes into a whole bitmap, once the output
// dimensions are calculated and before libjpeg allocates.
void CheckOutputBudget(const JpegDecompressor& jpeg, int bytesPerPixel);

// Throws std::bad_alloc when the coefficients of jpeg's whole picture at full
// size would exceed its budget. libjpeg refuses such files itself where it has
// to buffer them (progressive, multi-scan); this refuses the ones it would
// stream, so that a few bytes cannot keep a decode busy with 65500 x 65500
// pixels of nothing.
void CheckCoefficientBudget(const JpegDecompressor& jpeg);

// Sets every byte of the rows from firstRow on to zero.
void ClearRowsFrom(Bitmap& bitmap, std::int32_t firstRow);

// Decodes all remaining output rows into bitmap's rows, whose layout must be
// libjpeg's output layout, and finishes the decompression.
void DecodeRowsInPlace(JpegDecompressor& jpeg, Bitmap& bitmap);

}  // namespace tavistry
