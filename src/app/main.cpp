// The desktop program's entry: hands over to a running instance, or shows the
// main window and runs until it closes. The program reads no command line.
#include <QApplication>
#include <cstdio>

#include "app/BringForward.h"
#include "app/QtTranslations.h"
#include "app/SingleInstanceGuard.h"
#include "ui/mainwindow/MainFrm.h"
#include "ui/shared/ProgramIcon.h"

namespace {

// The name the guard's lock and socket are built from, one pair per user.
constexpr char kInstanceKey[] = "Tavpix_Orvins_Application";

// The installed desktop entry's name without ".desktop" (TAVISTRY_APP_ID, set
// by the build): Wayland shells find the window's icon and name through it.
constexpr char kDesktopFileName[] = TAVISTRY_APP_ID;

// What a start that found a running instance which did not answer tells on
// standard error, and its exit status.
constexpr char kNoAnswerMessage[] =
    "tavistry: 起動中の Tavistry が応答しません。"
    "しばらく待ってから、もう一度起動してください。\n";
constexpr int kNoAnswerStatus = 1;

}  // namespace

int main(int argc, char* argv[]) {
  const QByteArray activationToken = tavistry::StartupActivationToken();
  QApplication application(argc, argv);
  tavistry::InstallQtTranslations(application);
  // The application name alone: a display name would be appended to every
  // window title.
  QApplication::setApplicationName(QStringLiteral("Tavistry"));
  QApplication::setWindowIcon(tavistry::ProgramIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));

  tavistry::SingleInstanceGuard guard(QString::fromLatin1(kInstanceKey),
                                      tavistry::InstanceGuardDirectory());
  switch (guard.start(activationToken)) {
    case tavistry::SingleInstanceGuard::Role::HandedOver:
      return 0;
    case tavistry::SingleInstanceGuard::Role::NoAnswer:
      // Another instance runs: a second window would be a second program.
      std::fputs(kNoAnswerMessage, stderr);
      return kNoAnswerStatus;
    case tavistry::SingleInstanceGuard::Role::First:
    case tavistry::SingleInstanceGuard::Role::Unguarded:
      break;
  }

  tavistry::TQuillMain window;
  QObject::connect(&guard, &tavistry::SingleInstanceGuard::activationRequested, &window,
                   [&window](const QByteArray& token) { tavistry::BringForward(window, token); });
  window.show();
  return QApplication::exec();
}
