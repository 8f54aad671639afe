// X11's startup notification, as the desktop's launchers use it: a launch is
// given an id (DESKTOP_STARTUP_ID), the launcher shows a busy cursor or a
// spinner until a "remove" message with that id goes to the root window, and
// the window manager lets the launched program's window take the focus when
// the activation carries the launch's time.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class QWindow;

namespace tavistry {

// The message that ends the launch feedback of startupId: "remove: ID=" and
// the id, in double quotes with \ before " and \ when it holds a space, a
// quote or a backslash.
QByteArray StartupRemoveMessage(const QByteArray& startupId);

// The message with its closing NUL cut into the 20-byte pieces that X11 client
// messages carry; the first goes as _NET_STARTUP_INFO_BEGIN, the rest as
// _NET_STARTUP_INFO. The last piece is padded with NULs.
std::vector<QByteArray> StartupInfoPieces(const QByteArray& message);

// The X server time a startup id carries after "_TIME" (the moment the user
// launched), or 0 when it carries none.
std::uint32_t StartupIdTime(const QByteArray& startupId);

// Sends the remove message for startupId over the application's X11
// connection. Does nothing and returns false on any other platform or for an
// empty id.
bool EndLaunchFeedback(const QByteArray& startupId);

// On X11: records startupId on window (a shown top-level window), asks the
// window manager to activate it as of the launch's time (when the id carries
// one), and ends the launch feedback. Returns false, doing nothing, on any other platform, for an
// empty id or a window not yet created.
bool ActivateForLaunch(QWindow& window, const QByteArray& startupId);

}  // namespace tavistry
