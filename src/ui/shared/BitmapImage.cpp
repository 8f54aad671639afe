// Bitmap to QImage: both keep blue, green, red byte order in 24-bit rows, so
// the conversion is a row copy once the bitmap is in its 24-bit form.
#include "ui/shared/BitmapImage.h"

#include <cstring>
#include <new>

namespace tavistry {
namespace {

QImage CopyBgr24Rows(const Bitmap& bitmap) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_BGR888);
  if (image.isNull())
    throw std::bad_alloc();
  const auto rowBytes = static_cast<std::size_t>(bitmap.width()) * 3;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    std::memcpy(image.scanLine(y), bitmap.row(y), rowBytes);
  }
  return image;
}

}  // namespace

QImage ToOpaqueImage(const Bitmap& bitmap) {
  if (bitmap.empty())
    return {};
  if (bitmap.pixelFormat() == PixelFormat::Bgr24)
    return CopyBgr24Rows(bitmap);
  Bitmap converted(bitmap);
  converted.convertTo24Bits();
  return CopyBgr24Rows(converted);
}

QPixmap ToScreenPixmap(const Bitmap& bitmap, qreal devicePixelRatio) {
  const QImage image = ToOpaqueImage(bitmap);
  QPixmap pixmap = QPixmap::fromImage(image);
  if (pixmap.isNull() && !image.isNull())
    throw std::bad_alloc();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

}  // namespace tavistry
