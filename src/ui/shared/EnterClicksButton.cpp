// One event filter per window, installed on each of its push buttons: a
// focused button receives the key events, so the filter sees Enter there.
#include "ui/shared/EnterClicksButton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tavistry {
namespace {

class EnterClicksButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !IsPlainEnter(*static_cast<QKeyEvent*>(event)))
      return QObject::eventFilter(watched, event);
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || !button->isEnabled())
      return QObject::eventFilter(watched, event);
    // A held key clicks once, not once per repeat.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
      button->click();
    return true;
  }

 private:
  static bool IsPlainEnter(const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  }
};

}  // namespace

void LetEnterClickFocusedButtons(QWidget& window) {
  auto* filter = new EnterClicksButton(&window);
  for (QPushButton* button : window.findChildren<QPushButton*>())
    button->installEventFilter(filter);
}

}  // namespace tavistry
