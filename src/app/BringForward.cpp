// Raising the window of the running instance. On Wayland a window may take the
// focus only with a token from the start that asked for it; Qt's Wayland
// plugin reads that token from XDG_ACTIVATION_TOKEN when it activates a window.
// On X11 the window manager weighs an activation by its time, and the launcher
// waits for the launch's id to be answered.
#include "app/BringForward.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "app/InstanceLog.h"
#include "app/StartupNotification.h"

namespace tavistry {
namespace {

bool OnPlatform(const char* name) {
  return QGuiApplication::platformName() == QLatin1String(name);
}

}  // namespace

void BringForward(QWidget& window, const QByteArray& activationToken) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  // A modal dialog keeps the input: it is what the user must see and answer.
  QWidget* modal = QApplication::activeModalWidget();
  QWidget& target = modal != nullptr ? *modal->window() : window;
  target.raise();
  if (!activationToken.isEmpty() && OnPlatform("wayland"))
    qputenv("XDG_ACTIVATION_TOKEN", activationToken);
  target.activateWindow();
  bool launchAnswered = false;
  if (!activationToken.isEmpty() && OnPlatform("xcb") && target.windowHandle() != nullptr)
    launchAnswered = ActivateForLaunch(*target.windowHandle(), activationToken);
  qCInfo(lcInstance).noquote() << "brought forward" << (launchAnswered ? "for the launch" : "");
}

void LetInstanceComeForward(QLocalSocket& /*channel*/) {}

QByteArray StartupActivationToken() {
  QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
  if (token.isEmpty())
    token = qgetenv("DESKTOP_STARTUP_ID");
  // Both kinds are one line of text; anything else is not a token.
  if (token.contains('\n'))
    token.clear();
  return token;
}

}  // namespace tavistry
