// A DialogProvider that tests script: each dialog run takes the next prepared
// answer (nothing left means the user cancelled), and errors are recorded.
#pragma once

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "ui/dialogs/DialogProvider.h"

namespace tavistry::test {

class ScriptedDialogProvider : public DialogProvider {
 public:
  // Answers to the coming runs of each dialog; std::nullopt is a cancel.
  std::deque<std::optional<QString>> openAnswers;
  std::deque<std::optional<QString>> saveAnswers;
  // Every error text shown, in order.
  QStringList errors;
  int openRuns = 0;
  int saveRuns = 0;
  // Whether any dialog or error box ran under the wait cursor: the user is
  // asked something then, and the program waits for the user, not the reverse.
  bool waitCursorSeen = false;

  std::optional<QString> openPicture() override { return next(openAnswers, openRuns); }
  std::optional<QString> savePicture() override { return next(saveAnswers, saveRuns); }
  void showError(const QString& text) override {
    noteCursor();
    errors.append(text);
  }

 private:
  void noteCursor() {
    if (QGuiApplication::overrideCursor() != nullptr)
      waitCursorSeen = true;
  }

  std::optional<QString> next(std::deque<std::optional<QString>>& answers, int& runs) {
    noteCursor();
    ++runs;
    if (answers.empty())
      return std::nullopt;
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace tavistry::test
