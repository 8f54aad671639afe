// Raising the window of the running instance. On Wayland a window may take the
// focus only with a token from the start that asked for it; Qt's Wayland
// plugin reads that token from XDG_ACTIVATION_TOKEN when it activates a window.
#include "app/BringForward.h"

#include <QGuiApplication>
#include <QWidget>

namespace tavistry {

void BringForward(QWidget& window, const QByteArray& activationToken) {
  if (!activationToken.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland")) {
    qputenv("XDG_ACTIVATION_TOKEN", activationToken);
  }
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.show();
  window.raise();
  window.activateWindow();
}

QByteArray StartupActivationToken() {
  QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
  if (token.isEmpty())
    token = qgetenv("DESKTOP_STARTUP_ID");
  // The token travels on one line of the guard's message.
  if (token.contains('\n'))
    token.clear();
  return token;
}

}  // namespace tavistry
