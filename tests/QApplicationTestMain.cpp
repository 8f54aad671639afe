// The main of the Qt test programs: GoogleTest with one QApplication alive for
// the whole run, as widgets and local sockets need one. No test needs a
// display, and none reads or writes the user's own settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef TAVISTRY_TEST_SCREEN
  // This program's tests are written for the screen that file describes.
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" TAVISTRY_TEST_SCREEN));
#else
  // ctest sets the offscreen platform; test discovery and manual runs get it here.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifdef TAVISTRY_TEST_FONT_FOLDER
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
    qputenv("QT_QPA_FONTDIR", TAVISTRY_TEST_FONT_FOLDER);
#endif
#ifdef TAVISTRY_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", TAVISTRY_TEST_SCALE_FACTOR);
#endif
  // Qt's file dialog keeps its state in the user's configuration folder; the
  // tests get an empty one of their own.
  QTemporaryDir configuration;
  if (configuration.isValid())
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
