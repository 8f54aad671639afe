// The device-pixel box and the pixmap around LoadSlot.
#include "ui/shared/ScreenThumbnail.h"

#include <cmath>

#include "ui/shared/BitmapImage.h"

namespace tavistry {
namespace {

// Rounded down, so the box never covers more device pixels than it has: 101 at a ratio of 1.25 is
// 126.25, giving 126.
std::int32_t DevicePixels(int length, qreal devicePixelRatio) {
  return static_cast<std::int32_t>(std::floor(length * devicePixelRatio));
}

}  // namespace

ScreenThumbnail LoadScreenThumbnail(const QString& path, QSize box, qreal devicePixelRatio) {
  LoadedSlot loaded = LoadSlot(path.toStdString(), DevicePixels(box.width(), devicePixelRatio),
                               DevicePixels(box.height(), devicePixelRatio));
  // The pixmap is tagged with the same ratio, so it lays out at the box's device-independent size.
  return ScreenThumbnail{std::move(loaded.record),
                         ToScreenPixmap(loaded.thumbnail, devicePixelRatio)};
}

}  // namespace tavistry
