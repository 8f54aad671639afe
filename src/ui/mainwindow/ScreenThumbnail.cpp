// The device-pixel box a thumbnail is made for.
#include "ui/mainwindow/ScreenThumbnail.h"

#include <cmath>

namespace tavistry {
namespace {

int DevicePixels(int length, qreal devicePixelRatio) {
  return static_cast<int>(std::floor(length * devicePixelRatio));
}

}  // namespace

QSize DeviceBox(QSize box, qreal devicePixelRatio) {
  return {DevicePixels(box.width(), devicePixelRatio),
          DevicePixels(box.height(), devicePixelRatio)};
}

}  // namespace tavistry
