// Pictures made by code for the window tests: files written into a temporary
// folder that lives as long as the fixture, and encoded sheets.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/jpeg/JpegWriter.h"

namespace tavistry::test {

// A sheet-like picture with detail, so that compression shows, encoded as
// the window encodes a sheet.
inline std::vector<std::uint8_t> JpegOfSize(int width, int height, int quality = 85) {
  Bitmap sheet(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* pixel = sheet.row(y);
    for (std::int32_t x = 0; x < width; ++x, pixel += 3) {
      pixel[0] = static_cast<std::uint8_t>(x * 7);
      pixel[1] = static_cast<std::uint8_t>(y * 3);
      pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    }
  }
  return EncodeJpeg(sheet, quality);
}

class PictureFiles {
 public:
  // A picture of width x height in two halves (left colour, right colour),
  // saved under name; the format follows the name's extension.
  QString write(const QString& name, int width, int height, QColor left = Qt::red,
                QColor right = Qt::blue) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < height; ++y) {
      for (int x = width / 2; x < width; ++x)
        image.setPixelColor(x, y, right);
    }
    const QString path = dir_.filePath(name);
    if (!image.save(path, nullptr, 95))
      return {};
    return path;
  }

  // A file of the given bytes, for damaged and foreign files.
  QString writeBytes(const QString& name, const QByteArray& bytes) const;

  QString path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

inline QString PictureFiles::writeBytes(const QString& name, const QByteArray& bytes) const {
  const QString filePath = dir_.filePath(name);
  QFile file(filePath);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    return {};
  return filePath;
}

}  // namespace tavistry::test
