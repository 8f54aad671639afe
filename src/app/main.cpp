// The desktop program's entry: hands its request (come forward, and the
// pictures named on the command line) over to a running instance, or shows the
// main window with those pictures in its slots and runs until it closes.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/BringForward.h"
#include "app/InstanceLog.h"
#include "app/PictureArguments.h"
#include "app/SingleInstanceGuard.h"
#include "app/StartupNotification.h"
#include "ui/mainwindow/MainFrm.h"
#include "ui/shared/BackgroundThreads.h"
#include "ui/shared/ProgramIcon.h"
#include "ui/shared/WindowLanguage.h"

namespace {

// The name the guard's lock and socket are built from, one pair per user.
constexpr char kInstanceKey[] = "Tavpix_Orvins_Application";

// The installed desktop entry's name without ".desktop" (TAVISTRY_APP_ID, set
// by the build): Wayland shells find the window's icon and name through it.
constexpr char kDesktopFileName[] = TAVISTRY_APP_ID;
// The application's name, also the class part of the windows' WM_CLASS, by
// which X11 shells tie the window to the entry's StartupWMClass.
constexpr char kApplicationName[] = TAVISTRY_WINDOW_CLASS;

// What a start that found a running instance which did not answer tells on
// standard error, and its exit status.
constexpr char kNoAnswerMessage[] =
    QT_TRANSLATE_NOOP("main",
                      "tavistry: 起動中の Tavistry が応答しません。"
                      "しばらく待ってから、もう一度起動してください。\n");
constexpr int kNoAnswerStatus = 1;

// What the running instance does with a later start's request: it comes
// forward first, then fills its empty slots while the user sees it.
void Answer(tavistry::TQuillMain& window, const tavistry::InstanceRequest& request) {
  tavistry::BringForward(window, request.activationToken);
  window.LoadIntoEmptySlots(request.files);
}

// Runs the program until its window closes; returns its exit status.
int RunProgram(int argc, char* argv[]) {
  const QByteArray activationToken = tavistry::StartupActivationToken();
  QApplication application(argc, argv);
  const tavistry::WindowTranslations language(tavistry::DesktopWindowLanguage());
  // The application name alone: a display name would be appended to every
  // window title.
  QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
  QApplication::setWindowIcon(tavistry::ProgramIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));

  const tavistry::InstanceRequest request{
      activationToken,
      tavistry::PictureArguments(QApplication::arguments(), tavistry::TQuillMain::kSlotCount)};
  tavistry::SingleInstanceGuard guard(QString::fromLatin1(kInstanceKey),
                                      tavistry::InstanceGuardDirectory());
  switch (guard.start(request)) {
    case tavistry::SingleInstanceGuard::Role::HandedOver:
      return 0;
    case tavistry::SingleInstanceGuard::Role::NoAnswer:
      // Another instance runs: a second window would be a second program. The
      // launcher is told this start is over, or it would wait for a window.
      tavistry::EndLaunchFeedback(activationToken);
      std::fputs(QCoreApplication::translate("main", kNoAnswerMessage).toLocal8Bit().constData(),
                 stderr);
      return kNoAnswerStatus;
    case tavistry::SingleInstanceGuard::Role::First:
    case tavistry::SingleInstanceGuard::Role::Unguarded:
      break;
  }

  tavistry::TQuillMain window;
  QObject::connect(&guard, &tavistry::SingleInstanceGuard::requestReceived, &window,
                   [&window](const tavistry::InstanceRequest& later) { Answer(window, later); });
  window.show();
  if (!request.files.isEmpty()) {
    // Asked for once the window is up; the slots fill beside it.
    QTimer::singleShot(0, &window, [&window, files = request.files] {
      qCInfo(tavistry::lcInstance).noquote() << "loading" << files.size() << "file(s) given";
      window.LoadIntoEmptySlots(files);
    });
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  const int status = RunProgram(argc, argv);
  // A decode still running beside the closed window (libheif's cannot be
  // interrupted) has nobody left to give its picture to: the process ends
  // without waiting for it, before the libraries' own clean-up could run
  // beneath it.
  if (tavistry::BackgroundThreadsRunning() > 0) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
