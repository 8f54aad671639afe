// The launch feedback on a real X server: a start launched with a startup id
// must see its id answered by a "remove" message on the root window, whether
// the running window takes the start over or the start gives up on a running
// window that does not answer. Runs on a virtual X server of its own (Xvfb),
// and is skipped where there is none.
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ProgramInstance.h"

namespace {

using tavistry::test::ProgramInstance;

constexpr int kSafetyNetMs = ProgramInstance::kSafetyNetMs;

// A virtual X server on a free display, and a connection that listens for
// the launch messages sent to its root window.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
      return;
    // -displayfd 1: the server picks a free display and names it on standard
    // output once it accepts connections.
    server_.start(xvfb,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("800x600x24")});
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(kSafetyNetMs))
      number += server_.readAllStandardOutput();
    if (!number.contains('\n'))
      return;
    name_ = ':' + number.trimmed();
    connection_ = xcb_connect(name_.constData(), nullptr);
    if (xcb_connection_has_error(connection_))
      return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    begin_ = atom("_NET_STARTUP_INFO_BEGIN");
    more_ = atom("_NET_STARTUP_INFO");
    xcb_flush(connection_);
  }

  ~VirtualDisplay() {
    if (connection_ != nullptr)
      xcb_disconnect(connection_);
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(kSafetyNetMs);
    }
  }

  bool usable() const { return connection_ != nullptr && !xcb_connection_has_error(connection_); }

  // The environment that puts a program on this display.
  QProcessEnvironment environment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
    // libxkbcommon-x11, which Qt's X11 platform loads the keyboard map with,
    // copies names out of the X server's replies with strndup and their exact
    // length, without a terminating NUL; AddressSanitizer's strict string
    // checks want the NUL all the same. The programs started here are not
    // checked that strictly.
    QString sanitizerOptions = qEnvironmentVariable("ASAN_OPTIONS");
    sanitizerOptions.remove(QStringLiteral("strict_string_checks=1"));
    if (!sanitizerOptions.isEmpty())
      environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizerOptions);
    return environment;
  }

  // The next launch message sent to the root window, or empty when none came.
  QByteArray nextLaunchMessage() {
    const QDeadlineTimer safetyNet(kSafetyNetMs);
    QByteArray message;
    while (!safetyNet.hasExpired()) {
      std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
          xcb_poll_for_event(connection_), &std::free);
      if (event == nullptr) {
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(safetyNet.remainingTime()));
        continue;
      }
      if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        continue;
      const auto* piece = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
      if (piece->type == begin_)
        message.clear();
      else if (piece->type != more_)
        continue;
      const auto* bytes = reinterpret_cast<const char*>(piece->data.data8);
      const auto* end = static_cast<const char*>(std::memchr(bytes, '\0', 20));
      message.append(bytes, end == nullptr ? 20 : end - bytes);
      if (end != nullptr)
        return message;
    }
    return {};
  }

 private:
  xcb_atom_t atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
  }

  QProcess server_;
  QByteArray name_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t begin_ = XCB_ATOM_NONE;
  xcb_atom_t more_ = XCB_ATOM_NONE;
};

class LaunchFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.usable())
      GTEST_SKIP() << "no virtual X server (Xvfb) to run on";
  }

  // A start of the program on the display, launched with startupId.
  QProcessEnvironment launchedWith(const QByteArray& startupId) const {
    QProcessEnvironment environment = display.environment();
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(startupId));
    return environment;
  }

  VirtualDisplay display;
  QTemporaryDir runtime;
};

TEST_F(LaunchFeedbackTest, RunningWindowAnswersTheLaunchItTookOver) {
  ProgramInstance first(runtime.path(), {}, display.environment());
  ASSERT_TRUE(first.waitForLog(QStringLiteral("listening on"))) << first.log().toStdString();

  ProgramInstance second(runtime.path(), {}, launchedWith("menu launch_TIME1234"));
  ASSERT_TRUE(second.waitForEnd()) << second.log().toStdString();
  EXPECT_EQ(second.process().exitCode(), 0) << second.log().toStdString();
  EXPECT_EQ(display.nextLaunchMessage(), QByteArray("remove: ID=\"menu launch_TIME1234\""));
  EXPECT_TRUE(first.waitForLog(QStringLiteral("brought forward for the launch")))
      << first.log().toStdString();
}

TEST_F(LaunchFeedbackTest, StartThatGivesUpEndsItsOwnLaunch) {
  ProgramInstance first(runtime.path(), {}, display.environment());
  ASSERT_TRUE(first.waitForLog(QStringLiteral("listening on"))) << first.log().toStdString();
  const auto pid = static_cast<pid_t>(first.process().processId());
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);

  ProgramInstance second(runtime.path(), {}, launchedWith("stuck_TIME99"));
  const bool ended = second.waitForEnd();
  ::kill(pid, SIGCONT);
  ASSERT_TRUE(ended) << second.log().toStdString();
  EXPECT_EQ(second.process().exitCode(), 1) << second.log().toStdString();
  EXPECT_EQ(display.nextLaunchMessage(), QByteArray("remove: ID=stuck_TIME99"));
}

}  // namespace
