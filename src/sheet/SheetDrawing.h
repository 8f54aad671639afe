// Drawing a picture onto the sheet: an opaque one-for-one copy, except that a
// picture with a transparency key leaves the pixels of exactly that colour
// undrawn.
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// Copies the 24-bit picture onto the 24-bit sheet with the picture's top-left
// pixel at (column, row), without scaling or blending. Parts that fall outside
// the sheet are cut off. Throws AssertionFailure when either bitmap is not 24
// bits per pixel (an empty picture draws nothing, whatever its format).
void DrawPicture(Bitmap& sheet, const Bitmap& picture, std::int32_t column, std::int32_t row);

}  // namespace tavistry
