// A build step: renders the program icon, as the window paints it, at the
// sizes of the hicolor icon theme, so the installed icons never drift from it.
// Usage: tavistry-render-icons FOLDER NAME SIDE... writes FOLDER/SxS/apps/NAME.png.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "ui/shared/ProgramIcon.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tavistry-render-icons FOLDER NAME SIDE...\n");
    return 2;
  }
  // A pixmap needs a GUI application; a build never opens a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    bool isNumber = false;
    const int side = QString::fromLatin1(argv[i]).toInt(&isNumber);
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
    const QString path = QStringLiteral("%1/%2.png").arg(apps, name);
    if (!isNumber || side <= 0 || !QDir().mkpath(apps) ||
        !tavistry::ProgramIconPixmap(side).save(path, "PNG")) {
      std::fprintf(stderr, "tavistry-render-icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
