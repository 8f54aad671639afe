// Placement against the screen's available area (the screen less panels and
// docks). The frame estimate errs on the large side: a window moved a little
// further in than needed is better than a title bar under a panel.
#include "ui/shared/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tavistry {
namespace {

// A window manager's title bar and borders in device-independent pixels, as
// common themes draw them. The real frame is known only once the window is
// shown, too late to place it without a visible jump.
constexpr QMargins kAssumedFrame(4, 28, 4, 4);

int FitAxis(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QPoint FitFrameInArea(const QRect& frame, const QRect& area) {
  return QPoint(FitAxis(frame.left(), frame.width(), area.left(), area.width()),
                FitAxis(frame.top(), frame.height(), area.top(), area.height()));
}

QSize RoomOnScreen(const QScreen& screen) {
  return screen.availableGeometry().size().shrunkBy(kAssumedFrame);
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
  const QScreen* screen = QGuiApplication::screenAt(designed);
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    window.move(designed);
    return;
  }
  if (window.minimumSize() != window.maximumSize())
    window.resize(window.size().boundedTo(RoomOnScreen(*screen)).expandedTo(window.minimumSize()));
  const QSize outer = window.size().grownBy(kAssumedFrame);
  window.move(FitFrameInArea(QRect(designed, outer), screen->availableGeometry()));
}

}  // namespace tavistry
