// Bringing the running instance's window to the user when a later start asks.
#pragma once

#include <QByteArray>

class QLocalSocket;
class QWidget;

namespace tavistry {

// Restores window if it is minimised, shows and raises it, and activates it,
// or the modal dialog it is running when there is one. The later start's
// token is used where the platform takes one: on Wayland the activation token
// lets the window take the focus; on X11 the startup id gives the activation
// the launch's time and ends the launch's feedback.
void BringForward(QWidget& window, const QByteArray& activationToken);

// The start-up activation token the desktop gave this process (Wayland's
// XDG_ACTIVATION_TOKEN or X11's DESKTOP_STARTUP_ID), or empty. Read it before
// the QApplication exists: the platform plugin consumes these variables.
QByteArray StartupActivationToken();

// Called by a later start once it reaches the running instance through
// channel, before it asks: on Windows only a process the user just started
// may put a window in front, so it lets the instance's process do so. On
// Linux the request's activation token does that work, and this does nothing.
void LetInstanceComeForward(QLocalSocket& channel);

}  // namespace tavistry
