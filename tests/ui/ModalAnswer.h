// Answering the modal windows that the code under test runs, as a user would:
// OnNextModal acts on the window that is about to run modally, and a
// ModalGuard closes whatever modal window is left open, so that a faulty
// window fails its test instead of hanging it.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace tavistry::test {

// How long a modal window may stay unanswered before a safety net ends it, so
// that a faulty window fails its test instead of hanging it. Generous: no
// outcome depends on it.
inline constexpr int kSafetyNetMilliseconds = 20000;

// Runs act on the modal window active at the next turn of the event loop:
// armed just before a window runs modally, that is the window. Does nothing
// when no window is modal then.
inline void OnNextModal(std::function<void(QWidget&)> act) {
  QTimer::singleShot(0, qApp, [act = std::move(act)] {
    if (QWidget* modal = QApplication::activeModalWidget())
      act(*modal);
  });
}

// Lets events run until done() holds or the safety net runs out; returns
// done().
template <typename Condition>
bool ProcessEventsUntil(Condition done) {
  const QDeadlineTimer safetyNet(kSafetyNetMilliseconds);
  while (!done() && !safetyNet.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

class ModalGuard {
 public:
  ModalGuard() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeActiveModal(); });
    timer_.start(kSafetyNetMilliseconds);
  }

  // Whether the guard had to close a window: the test's own answers did not.
  bool fired() const noexcept { return fired_; }

 private:
  void closeActiveModal() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal == nullptr)
      return;
    fired_ = true;
    modal->reject();
    timer_.start(0);  // a window under it may be modal too
  }

  QTimer timer_;
  bool fired_ = false;
};

}  // namespace tavistry::test
