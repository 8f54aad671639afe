// Picture files made by code for the window tests, written into a temporary
// folder that lives as long as the fixture.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace tavistry::test {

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
