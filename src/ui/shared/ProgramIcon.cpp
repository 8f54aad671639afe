// The program icon, painted in proportion to its side so both sizes show the
// same landscape.
#include "ui/shared/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavistry {

QPixmap ProgramIconPixmap(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal s = side;

  QLinearGradient sky(0, 0, 0, s);
  sky.setColorAt(0.0, QColor(40, 110, 220));
  sky.setColorAt(1.0, QColor(150, 200, 250));
  p.fillRect(QRectF(0, 0, s, s), sky);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(QRectF(s * 0.12, s * 0.15, s * 0.3, s * 0.14));

  QPainterPath hill;
  hill.moveTo(0, s);
  hill.lineTo(0, s * 0.72);
  hill.quadTo(s * 0.45, s * 0.28, s, s * 0.68);
  hill.lineTo(s, s);
  hill.closeSubpath();
  QLinearGradient grass(0, s * 0.4, 0, s);
  grass.setColorAt(0.0, QColor(100, 200, 60));
  grass.setColorAt(1.0, QColor(30, 120, 30));
  p.setBrush(grass);
  p.drawPath(hill);
  p.end();
  return QPixmap::fromImage(image);
}

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(ProgramIconPixmap(32));
  icon.addPixmap(ProgramIconPixmap(16));
  return icon;
}

}  // namespace tavistry
