// BringForward: a minimised or hidden window comes back shown and unminimised.
#include "app/BringForward.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace tavistry {
namespace {

TEST(BringForward, RestoresAMinimisedWindow) {
  QWidget window;
  window.showMinimized();
  BringForward(window, QByteArray("token"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMinimized());

  window.hide();
  BringForward(window, QByteArray());
  EXPECT_TRUE(window.isVisible());
}

// Linux's desktops hand a start its token; Windows starts carry none.
#ifndef _WIN32
TEST(BringForward, StartupTokenComesFromTheEnvironmentOnOneLine) {
  qputenv("XDG_ACTIVATION_TOKEN", "wayland-token");
  qputenv("DESKTOP_STARTUP_ID", "x11-id");
  EXPECT_EQ(StartupActivationToken(), QByteArray("wayland-token"));
  qunsetenv("XDG_ACTIVATION_TOKEN");
  EXPECT_EQ(StartupActivationToken(), QByteArray("x11-id"));
  qputenv("DESKTOP_STARTUP_ID", "two\nlines");
  EXPECT_TRUE(StartupActivationToken().isEmpty());
  qunsetenv("DESKTOP_STARTUP_ID");
  EXPECT_TRUE(StartupActivationToken().isEmpty());
}
#endif

}  // namespace
}  // namespace tavistry
