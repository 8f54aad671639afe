// Choosing how far a JPEG is reduced while it is decoded: the coarsest of
// 1/8, 1/4, 1/2 and full size that still covers the size a caller needs, so
// that a thumbnail or a reduced sheet picture is never decoded at full size.
#pragma once

#include <cstdint>

#include "imaging/decode/Picture.h"

namespace tavistry {

// For a JPEG picture, sets the coarsest decode scale whose reported size still
// reaches the targets (full size when none does); any other picture is left
// alone. Decodes no pixels. Throws what Picture::width and height throw (a
// zero-byte JPEG fails here).
void ChooseJpegScale(Picture& picture, std::int32_t targetWidth, std::int32_t targetHeight);

}  // namespace tavistry
