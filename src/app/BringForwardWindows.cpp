// Raising the running instance's window on Windows. Windows lets a process
// put its window in front only while it may take the foreground; the later
// start, which the user just launched, may, and passes that right on to the
// running instance before it asks (LetInstanceComeForward). A minimised
// window is restored first, as the user left it before minimising.
#include "app/BringForward.h"

#include <windows.h>

#include <QApplication>
#include <QLocalSocket>
#include <QWidget>

#include "app/InstanceLog.h"

namespace tavistry {

void BringForward(QWidget& window, const QByteArray& /*activationToken*/) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  // A modal dialog keeps the input: it is what the user must see and answer.
  QWidget* modal = QApplication::activeModalWidget();
  QWidget& target = modal != nullptr ? *modal->window() : window;
  const auto handle = reinterpret_cast<HWND>(target.winId());
  if (IsIconic(handle))
    ShowWindow(handle, SW_RESTORE);
  const bool inFront = SetForegroundWindow(handle) != FALSE;
  target.raise();
  target.activateWindow();
  qCInfo(lcInstance).noquote() << "brought forward" << (inFront ? "to the foreground" : "");
}

void LetInstanceComeForward(QLocalSocket& channel) {
  // The channel is the instance's named pipe: its server is the process to
  // let in front.
  ULONG instance = 0;
  const auto pipe = reinterpret_cast<HANDLE>(channel.socketDescriptor());
  if (GetNamedPipeServerProcessId(pipe, &instance) != FALSE)
    AllowSetForegroundWindow(instance);
}

// Windows starts carry no activation token.
QByteArray StartupActivationToken() {
  return {};
}

}  // namespace tavistry
