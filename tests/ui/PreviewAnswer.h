// Answers the preview window of the next confirm press: once the window runs
// modally, it records what the window shows and ends it the way a user would.
#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ModalAnswer.h"
#include "ui/previewwindow/ShowForm.h"

namespace tavistry::test {

enum class PreviewPress { Save, Close, CloseBox, AltS, AltC, EnterAtOpening, EnterOnClose };

class PreviewAnswer {
 public:
  // Result recorded when the press did not end the window and the answer had
  // to end it, so that a broken window fails the test instead of hanging it.
  static constexpr int kNotEnded = -1;

  // Arms the answer; it fires in the first event loop that runs while the
  // preview runs modally (the confirm's own wait for its sheet comes first).
  // Destroyed unfired, it does nothing.
  explicit PreviewAnswer(PreviewPress press) : press_(press) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start(0);
  }

  bool shown = false;
  bool applicationModal = false;
  bool waitCursor = false;  // the preview showed under the wait cursor
  QString title;
  QSize pictureSize;
  QImage picture;
  bool endedByPress = false;
  QPointer<TShowFrm> window;

 private:
  void answer() {
    auto* preview = qobject_cast<TShowFrm*>(QApplication::activeModalWidget());
    if (preview == nullptr) {
      timer_.start(0);  // not yet: at the next turn of whatever loop runs
      return;
    }
    shown = true;
    window = preview;
    applicationModal = preview->windowModality() == Qt::ApplicationModal;
    waitCursor = QGuiApplication::overrideCursor() != nullptr;
    title = preview->windowTitle();
    pictureSize = preview->pictureSize();
    if (auto* image = preview->findChild<QLabel*>(QStringLiteral("Image1")))
      picture = image->pixmap().toImage();
    QObject::connect(preview, &QDialog::finished, &timer_,
                     [this](int result) { endedByPress = result != kNotEnded; });
    press(*preview);
    // A mnemonic clicks its button a moment after the key, from the modal loop;
    // should nothing end the window, the guard does, so the test fails instead
    // of hanging. No outcome depends on the guard's delay.
    if (preview->isVisible())
      QTimer::singleShot(kSafetyNetMilliseconds, preview, [preview] { preview->done(kNotEnded); });
  }

  void press(TShowFrm& preview) const {
    // Shortcuts reach only the active window.
    preview.activateWindow();
    QApplication::processEvents();
    switch (press_) {
      case PreviewPress::Save:
        return click(preview, "BitBtn1");
      case PreviewPress::Close:
        return click(preview, "BitBtn2");
      case PreviewPress::CloseBox:
        preview.close();
        return;
      case PreviewPress::AltS:
        return QTest::keyClick(&preview, Qt::Key_S, Qt::AltModifier);
      case PreviewPress::AltC:
        return QTest::keyClick(&preview, Qt::Key_C, Qt::AltModifier);
      case PreviewPress::EnterAtOpening:
        // Whatever has the focus as the window opens.
        if (QWidget* focused = preview.focusWidget())
          QTest::keyClick(focused, Qt::Key_Return);
        return;
      case PreviewPress::EnterOnClose:
        if (auto* button = preview.findChild<QPushButton*>(QStringLiteral("BitBtn2"))) {
          button->setFocus();
          QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        }
        return;
    }
  }

  // A missing button leaves the window open, which the answer then reports.
  static void click(TShowFrm& preview, const char* name) {
    if (auto* button = preview.findChild<QPushButton*>(QString::fromLatin1(name)))
      button->click();
  }

  PreviewPress press_;
  QTimer timer_;
};

}  // namespace tavistry::test
