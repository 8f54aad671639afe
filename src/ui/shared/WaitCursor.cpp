// Qt's override cursor stacks, so nested work (a slot load inside the loading
// of several) restores exactly what the outer work showed. The platform sends
// the new cursor to the display at once, so it shows while the event loop is
// blocked.
#include "ui/shared/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tavistry {

WaitCursor::WaitCursor() {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace tavistry
