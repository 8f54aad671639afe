// Turning a core Bitmap into a QImage or a pixmap for display.
#pragma once

#include <QImage>
#include <QPixmap>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// An opaque 24-bit QImage with the bitmap's colours, whatever its pixel format
// or transparency key: palettes and masked pixels are resolved on a copy, the
// bitmap itself is left unchanged. Throws std::bad_alloc when out of memory.
QImage ToOpaqueImage(const Bitmap& bitmap);

// The bitmap as an opaque pixmap shown one bitmap pixel per device pixel on a
// screen of devicePixelRatio: its device-independent size is the bitmap's size
// divided by the ratio. Null for an empty bitmap. Throws std::bad_alloc when
// out of memory.
QPixmap ToScreenPixmap(const Bitmap& bitmap, qreal devicePixelRatio);

}  // namespace tavistry
