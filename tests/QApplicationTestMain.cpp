// The main of the Qt test programs: GoogleTest with one QApplication alive for
// the whole run, as widgets and local sockets need one.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // ctest sets the offscreen platform; test discovery and manual runs get it here,
  // so no test ever needs a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
