// Thumbnails made for the screen's own pixels. A box is laid out in
// device-independent pixels; on a scaled screen it covers more device pixels,
// and the thumbnail is made for those, not enlarged from a smaller one.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include "sheet/SlotPicture.h"

namespace tavistry {

struct ScreenThumbnail {
  SlotRecord record;
  QPixmap pixmap;  // one picture pixel per device pixel
};

// Loads the picture at path as a slot does (LoadSlot), for a box of the given
// device-independent size on a screen of devicePixelRatio: the picture is
// fitted into the box's device pixels (rounded down, so the pixmap never
// overflows the box) and the pixmap carries that ratio. At a ratio of 1 this
// is exactly the slot's own thumbnail. Throws what LoadSlot throws, and
// std::bad_alloc when the pixmap cannot be made.
ScreenThumbnail LoadScreenThumbnail(const QString& path, QSize box, qreal devicePixelRatio);

}  // namespace tavistry
