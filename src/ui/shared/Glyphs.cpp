// Button glyphs painted with QPainter on an 18 x 18 grid. Shapes are laid out
// in whole pixels so they stay crisp at their design size.
#include "ui/shared/Glyphs.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace tavistry {
namespace {

// The dark outline shared by the eraser, magnifier, door and book.
const QColor kOutline(40, 40, 40);

// Each painter function sets its own pen, brush and render hints and leaves them changed. This is
// harmless because GlyphImage gives every glyph a fresh painter.
void PaintOpenFolder(QPainter& p) {
  p.setPen(QPen(QColor(120, 90, 10), 1));
  p.setBrush(QColor(230, 190, 70));
  // Whole-pixel points on the 0 to 17 grid; the back of the folder reaches x 14 and the open flap
  // reaches x 17.
  p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {8, 6}, {14, 6}, {14, 15}, {1, 15}}));
  // The open flap, tilted towards the viewer.
  p.setBrush(QColor(250, 220, 110));
  p.drawPolygon(QPolygon({{4, 9}, {17, 9}, {14, 15}, {1, 15}}));
}

void PaintEraser(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(235, 120, 140));
  p.drawPolygon(QPolygon({{2, 11}, {9, 4}, {13, 8}, {6, 15}}));
  p.setBrush(QColor(90, 140, 220));
  p.drawPolygon(QPolygon({{9, 4}, {12, 1}, {16, 5}, {13, 8}}));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.drawLine(7, 16, 16, 16);
}

void PaintPageMagnifier(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({{2, 1}, {10, 1}, {13, 4}, {13, 15}, {2, 15}}));
  p.setPen(QPen(QColor(150, 150, 150), 1));
  // Four grey text lines on the page, at y 4, 6, 8 and 10.
  for (int y = 4; y <= 10; y += 2)
    p.drawLine(4, y, 10, y);
  // Antialiasing comes on only after the straight page and lines are drawn, so those stay crisp;
  // only the round lens and handle are smoothed.
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(180, 220, 255, 200));
  p.drawEllipse(QRectF(7.5, 7.5, 6, 6));
  p.setPen(QPen(QColor(110, 70, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at 13.5, where the 6-pixel lens from 7.5 ends.
  p.drawLine(QPointF(13.5, 13.5), QPointF(16.5, 16.5));
}

void PaintExitDoor(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(90, 60, 30));
  p.drawRect(2, 1, 8, 15);
  // The door leaf swung open into the room.
  p.setBrush(QColor(200, 140, 70));
  p.drawPolygon(QPolygon({{2, 1}, {7, 3}, {7, 17}, {2, 16}}));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(10, 9), QPointF(16, 9));
  p.drawPolyline(QPolygonF({{13.5, 6.5}, {16, 9}, {13.5, 11.5}}));
}

void PaintHelpBook(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(40, 90, 170));
  p.drawRect(3, 1, 12, 15);
  p.setBrush(Qt::white);
  p.drawRect(3, 14, 12, 2);
  p.setPen(QPen(Qt::white, 1));
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  // The text box stops above the white page edge at rows 14 to 15, so the question mark is centred
  // on the blue cover.
  p.drawText(QRect(4, 1, 11, 13), Qt::AlignCenter, QStringLiteral("?"));
}

void PaintFloppyDisk(QPainter& p) {
  p.setPen(QPen(QColor(10, 30, 90), 1));
  p.setBrush(QColor(40, 80, 200));
  // The body with its cut corner at the top right.
  p.drawPolygon(QPolygon({{1, 1}, {14, 1}, {16, 3}, {16, 16}, {1, 16}}));
  // The paper label at the top and the metal shutter at the bottom.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(4, 2, 9, 6);
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(5, 11, 8, 5);
  p.setBrush(QColor(40, 80, 200));
  p.drawRect(10, 12, 2, 3);
}

void PaintNoEntry(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(120, 0, 0), 1));
  p.setBrush(QColor(220, 20, 20));
  p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 7.5, 10, 3));
}

// Every enumerator has a case. A Glyph value without one paints nothing and leaves the image
// transparent.
void Paint(Glyph glyph, QPainter& painter) {
  switch (glyph) {
    case Glyph::OpenFolder:
      return PaintOpenFolder(painter);
    case Glyph::Eraser:
      return PaintEraser(painter);
    case Glyph::PageMagnifier:
      return PaintPageMagnifier(painter);
    case Glyph::ExitDoor:
      return PaintExitDoor(painter);
    case Glyph::HelpBook:
      return PaintHelpBook(painter);
    case Glyph::FloppyDisk:
      return PaintFloppyDisk(painter);
    case Glyph::NoEntry:
      return PaintNoEntry(painter);
  }
}

QImage GlyphImage(Glyph glyph) {
  // QImage memory starts uninitialised, so the fill gives the transparent ground around the
  // subject.
  QImage image(kGlyphSide, kGlyphSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  Paint(glyph, painter);
  return image;
}

}  // namespace

QPixmap GlyphPixmap(Glyph glyph) {
  return QPixmap::fromImage(GlyphImage(glyph));
}

// Greys each pixel by its brightness into a light, narrow band, keeping the
// shape's coverage, so the subject stays recognisable but reads as inactive.
QPixmap DisabledGlyphPixmap(Glyph glyph) {
  // Converting to non-premultiplied ARGB32 lets qGray read the true colour rather than colour
  // scaled by alpha, and lets alpha be copied unchanged. Traced: a black pixel gives 128 + 0/3 =
  // 128 and a white one gives 128 + 255/3 = 213, so every grey lies in 128 to 213.
  QImage image = GlyphImage(glyph).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = 128 + qGray(line[x]) / 3;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  return QPixmap::fromImage(image);
}

QIcon GlyphIcon(Glyph glyph) {
  QIcon icon;
  // Only Normal and Disabled are given; QIcon derives the Active and Selected modes from these.
  icon.addPixmap(GlyphPixmap(glyph), QIcon::Normal);
  icon.addPixmap(DisabledGlyphPixmap(glyph), QIcon::Disabled);
  return icon;
}

void SetButtonGlyph(QAbstractButton& button, Glyph glyph) {
  button.setIcon(GlyphIcon(glyph));
  // The icon size equals the painted image size, so Qt draws the glyph without scaling.
  button.setIconSize(QSize(kGlyphSide, kGlyphSide));
}

}  // namespace tavistry
