// A build step of the Windows program: renders the program icon, as the window
// paints it, into one .ico file with a picture per size, which the program's
// resources carry, so Explorer, the taskbar and the Start menu show the same
// icon as the window. Each picture is stored as PNG, which .ico files allow
// from Windows Vista on and which keeps the largest sizes small.
// Usage: tavistry-render-ico FILE SIDE...

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QtEndian>
#include <cstdio>
#include <vector>

#include "ui/shared/ProgramIcon.h"

namespace {

// An .ico file: a 6-byte header, a 16-byte entry per picture, the pictures.
constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr quint16 kIconType = 1;
// An entry's side is one byte; 0 stands for 256.
constexpr int kLargestSide = 256;
constexpr quint16 kPlanes = 1;
constexpr quint16 kBitsPerPixel = 32;

void AppendLittleEndian16(QByteArray& bytes, quint16 value) {
  const quint16 stored = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

void AppendLittleEndian32(QByteArray& bytes, quint32 value) {
  const quint32 stored = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

QByteArray PngOfSide(int side) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!tavistry::ProgramIconPixmap(side).save(&buffer, "PNG"))
    png.clear();
  return png;
}

QByteArray IconFile(const std::vector<int>& sides, const std::vector<QByteArray>& pictures) {
  QByteArray file;
  AppendLittleEndian16(file, 0);
  AppendLittleEndian16(file, kIconType);
  AppendLittleEndian16(file, static_cast<quint16>(sides.size()));
  quint32 offset = kHeaderBytes + kEntryBytes * static_cast<quint32>(sides.size());
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const char side = static_cast<char>(sides[i] == kLargestSide ? 0 : sides[i]);
    file.append(side);  // width
    file.append(side);  // height
    file.append('\0');  // colours in a palette: none
    file.append('\0');  // reserved
    AppendLittleEndian16(file, kPlanes);
    AppendLittleEndian16(file, kBitsPerPixel);
    AppendLittleEndian32(file, static_cast<quint32>(pictures[i].size()));
    AppendLittleEndian32(file, offset);
    offset += static_cast<quint32>(pictures[i].size());
  }
  for (const QByteArray& picture : pictures)
    file.append(picture);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tavistry-render-ico FILE SIDE...\n");
    return 2;
  }
  // A pixmap needs a GUI application; a build never opens a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  std::vector<int> sides;
  std::vector<QByteArray> pictures;
  for (int i = 2; i < argc; ++i) {
    bool isNumber = false;
    const int side = QString::fromLatin1(argv[i]).toInt(&isNumber);
    if (!isNumber || side <= 0 || side > kLargestSide) {
      std::fprintf(stderr, "tavistry-render-ico: %s is not a side from 1 to 256\n", argv[i]);
      return 2;
    }
    sides.push_back(side);
    pictures.push_back(PngOfSide(side));
    if (pictures.back().isEmpty()) {
      std::fprintf(stderr, "tavistry-render-ico: cannot draw the icon at %d pixels\n", side);
      return 1;
    }
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(IconFile(sides, pictures)) < 0 ||
      !file.commit()) {
    std::fprintf(stderr, "tavistry-render-ico: cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}
