// The icon is laid out in whole pixels for the given side (sheet, margins,
// the two pictures), then each picture's sky and hill are painted in
// proportion to it. The lower picture's hill rises the other way, so the two
// read as two photographs rather than one cut in half.
#include "ui/shared/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tavistry {
namespace {

// The margin between the pictures and around them: a sixteenth of the side,
// one pixel at 16.
constexpr int kMarginDivisor = 16;
// The sheet's width as a share of the side: a portrait sheet, as the stacked
// result is.
constexpr double kSheetWidthShare = 0.75;
// The sheet's edge, one pixel at every size, so the sheet stands out on white.
constexpr int kEdge = 1;
// From this side on the pictures have a white rim inside the edge.
constexpr int kFramedSide = 24;
// From this side on a picture is large enough to show a cloud.
constexpr int kCloudSide = 32;

const QColor kSheetWhite(255, 255, 255);
const QColor kSheetEdge(150, 150, 150);
const QColor kSkyTop(40, 110, 220);
const QColor kSkyBottom(150, 200, 250);
const QColor kGrassTop(100, 200, 60);
const QColor kGrassBottom(30, 120, 30);
const QColor kCloud(255, 255, 255, 230);

// One picture: sky, a cloud where there is room, and the hill, rising to the
// right when mirrored is false.
void PaintLandscape(QPainter& painter, const QRect& box, bool mirrored, int side) {
  const QRectF area(box);
  const qreal w = area.width();
  const qreal h = area.height();
  painter.save();
  painter.setClipRect(box);
  painter.translate(area.topLeft());
  if (mirrored) {
    painter.translate(w, 0);
    painter.scale(-1, 1);
  }
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0.0, kSkyTop);
  sky.setColorAt(1.0, kSkyBottom);
  painter.fillRect(QRectF(0, 0, w, h), sky);
  painter.setPen(Qt::NoPen);
  if (side >= kCloudSide) {
    painter.setBrush(kCloud);
    painter.drawEllipse(QRectF(w * 0.55, h * 0.14, w * 0.28, h * 0.2));
  }
  QPainterPath hill;
  hill.moveTo(0, h);
  hill.lineTo(0, h * 0.8);
  hill.quadTo(w * 0.55, h * 0.1, w, h * 0.62);
  hill.lineTo(w, h);
  hill.closeSubpath();
  QLinearGradient grass(0, h * 0.35, 0, h);
  grass.setColorAt(0.0, kGrassTop);
  grass.setColorAt(1.0, kGrassBottom);
  painter.setBrush(grass);
  painter.drawPath(hill);
  painter.restore();
}

}  // namespace

std::vector<int> ProgramIconSides() {
  return {TAVISTRY_ICON_SIDES};
}

QPixmap ProgramIconPixmap(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const int margin = std::max(1, side / kMarginDivisor);
  // Below kFramedSide a white rim inside the edge would cost the pictures a
  // third of their height; the edge frames them alone there.
  const int rim = side < kFramedSide ? 0 : margin;
  // Whole pixels: the edge, the rim, two pictures and the margin between
  // them fill the sheet's height; the sheet stands centred in the square.
  const int pictureHeight = (side - 2 * kEdge - 2 * rim - margin) / 2;
  const int sheetHeight = 2 * kEdge + 2 * rim + margin + 2 * pictureHeight;
  const int sheetWidth = static_cast<int>(side * kSheetWidthShare + 0.5);
  const QRect sheet((side - sheetWidth) / 2, (side - sheetHeight) / 2, sheetWidth, sheetHeight);
  const int inset = kEdge + rim;
  const QRect upper(sheet.left() + inset, sheet.top() + inset, sheetWidth - 2 * inset,
                    pictureHeight);
  const QRect lower = upper.translated(0, pictureHeight + margin);

  QPainter painter(&image);
  painter.fillRect(sheet, kSheetWhite);
  painter.setPen(kSheetEdge);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(sheet.adjusted(0, 0, -1, -1));
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintLandscape(painter, upper, false, side);
  PaintLandscape(painter, lower, true, side);
  painter.end();
  return QPixmap::fromImage(image);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int side : ProgramIconSides())
    icon.addPixmap(ProgramIconPixmap(side));
  return icon;
}

}  // namespace tavistry
