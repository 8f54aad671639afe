// The activation is asked for after the dialog has been hidden, so the window
// manager has already handled the dialog's going when it reads the request.
#include "ui/shared/FocusReturn.h"

#include <QWidget>

namespace tavistry {

void ReturnFocusTo(QWidget& window) {
  QWidget& topLevel = *window.window();
  if (!topLevel.isVisible() || topLevel.isMinimized())
    return;
  topLevel.raise();
  topLevel.activateWindow();
}

}  // namespace tavistry
