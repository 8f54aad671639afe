// Bringing the running instance's window to the user when a later start asks.
#pragma once

#include <QByteArray>

class QWidget;

namespace tavistry {

// Restores window if it is minimised, shows, raises and activates it. The
// later start's activation token, when there is one, is handed to the
// platform so that the desktop lets the window take the focus.
void BringForward(QWidget& window, const QByteArray& activationToken);

// The start-up activation token the desktop gave this process (Wayland's
// XDG_ACTIVATION_TOKEN or X11's DESKTOP_STARTUP_ID), or empty. Read it before
// the QApplication exists: the platform plugin consumes these variables.
QByteArray StartupActivationToken();

}  // namespace tavistry
