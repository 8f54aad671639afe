// Giving the keyboard back to a window when a dialog or question it ran has
// closed. Left to itself, the window manager may pass the focus to whatever
// window it picks, another program's included.
#pragma once

class QWidget;

namespace tavistry {

// Activates window again when it is shown and not minimised; does nothing
// otherwise.
void ReturnFocusTo(QWidget& window);

}  // namespace tavistry
