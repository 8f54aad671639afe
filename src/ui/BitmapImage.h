// Turning a core Bitmap into a QImage for display.
#pragma once

#include <QImage>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// An opaque 24-bit QImage with the bitmap's colours, whatever its pixel format
// or transparency key: palettes and masked pixels are resolved on a copy, the
// bitmap itself is left unchanged. Throws std::bad_alloc when out of memory.
QImage ToOpaqueImage(const Bitmap& bitmap);

}  // namespace tavistry
