// Thumbnails made for the screen's own pixels. A box is laid out in
// device-independent pixels; on a scaled screen it covers more device pixels,
// and the thumbnail is made for those, not enlarged from a smaller one.
#pragma once

#include <QSize>

namespace tavistry {

// The device pixels of a box of the given device-independent size on a
// screen of devicePixelRatio, rounded down so that a picture fitted into them
// never overflows the box. At a ratio of 1, the box itself.
QSize DeviceBox(QSize box, qreal devicePixelRatio);

}  // namespace tavistry
