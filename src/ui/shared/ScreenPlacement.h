// Placing a window at its designed position without letting it run off the
// screen: positions are device-independent pixels, so on a scaled screen the
// designed place can lie too far right or down for the window to fit.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace tavistry {

// Where a frame of outer size frame.size(), wanted at frame.topLeft(), goes so
// that it lies within area: moved left and up only as far as needed. A frame
// larger than area keeps its top-left corner (title bar) at area's corner.
QPoint FitFrameInArea(const QRect& frame, const QRect& area);

// The largest window size whose frame (as the window manager is assumed to
// draw it) fits into screen's available area.
QSize RoomOnScreen(const QScreen& screen);

// Moves window (a top-level window) to designed, then into the available area
// of the screen under designed, allowing for the window manager's frame. A
// resizable window larger than the area is made smaller to fit.
void PlaceOnScreen(QWidget& window, QPoint designed);

}  // namespace tavistry
