// The messages go over Qt's own connection to the X server, so they are
// ordered with the window's own requests (the raise before the activation).
#include "app/StartupNotification.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>

namespace tavistry {
namespace {

// The bytes of text one X11 client message of format 8 carries.
constexpr qsizetype kPieceBytes = 20;
// _NET_ACTIVE_WINDOW's source indication for a request of an application.
constexpr std::uint32_t kSourceApplication = 1;

QByteArray QuotedValue(const QByteArray& value) {
  if (!value.contains(' ') && !value.contains('"') && !value.contains('\\'))
    return value;
  QByteArray quoted = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\')
      quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

xcb_connection_t* X11Connection() {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

void SendRemoveMessage(xcb_connection_t* connection, const QByteArray& startupId) {
  const xcb_window_t root = RootWindow(connection);
  const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
  bool first = true;
  for (const QByteArray& piece : StartupInfoPieces(StartupRemoveMessage(startupId))) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = root;
    event.type = first ? begin : more;
    std::memcpy(event.data.data8, piece.constData(), kPieceBytes);
    // Launchers listen for property changes on the root window.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
    first = false;
  }
}

void RequestActivation(xcb_connection_t* connection, xcb_window_t window, std::uint32_t time) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(connection, "_NET_ACTIVE_WINDOW");
  event.data.data32[0] = kSourceApplication;
  event.data.data32[1] = time;
  const xcb_window_t root = RootWindow(connection);
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
}

}  // namespace

QByteArray StartupRemoveMessage(const QByteArray& startupId) {
  return "remove: ID=" + QuotedValue(startupId);
}

std::vector<QByteArray> StartupInfoPieces(const QByteArray& message) {
  const QByteArray text = message + '\0';
  std::vector<QByteArray> pieces;
  for (qsizetype at = 0; at < text.size(); at += kPieceBytes) {
    QByteArray piece = text.mid(at, kPieceBytes);
    piece.append(kPieceBytes - piece.size(), '\0');
    pieces.push_back(piece);
  }
  return pieces;
}

std::uint32_t StartupIdTime(const QByteArray& startupId) {
  const qsizetype marker = startupId.lastIndexOf("_TIME");
  if (marker < 0)
    return 0;
  bool isNumber = false;
  const std::uint32_t time = startupId.mid(marker + 5).toUInt(&isNumber);
  return isNumber ? time : 0;
}

bool EndLaunchFeedback(const QByteArray& startupId) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || startupId.isEmpty())
    return false;
  SendRemoveMessage(connection, startupId);
  xcb_flush(connection);
  return true;
}

bool ActivateForLaunch(QWindow& window, const QByteArray& startupId) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || startupId.isEmpty() || window.handle() == nullptr)
    return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Window managers read the launch this window answers from its
  // _NET_STARTUP_ID, and its time from the id.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_STARTUP_ID"),
                      Atom(connection, "UTF8_STRING"), 8,
                      static_cast<std::uint32_t>(startupId.size()), startupId.constData());
  // Without the launch's time the window manager could only guess whether the
  // user still wants this window; the caller's own activation stands then.
  if (const std::uint32_t time = StartupIdTime(startupId); time != 0)
    RequestActivation(connection, id, time);
  SendRemoveMessage(connection, startupId);
  xcb_flush(connection);
  return true;
}

}  // namespace tavistry
