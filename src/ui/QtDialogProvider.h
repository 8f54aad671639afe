// The dialogs the program really shows: one picture open dialog and one save
// dialog, kept for the window's lifetime so each use starts where the last ended,
// and Qt's critical message box for errors.
#pragma once

#include <QString>

#include "ui/DialogProvider.h"

class QFileDialog;
class QWidget;

namespace tavistry {

class QtDialogProvider : public DialogProvider {
 public:
  // The dialogs are created as children of window, which owns them; they are
  // built on first use.
  explicit QtDialogProvider(QWidget* window);

  std::optional<QString> openPicture() override;
  std::optional<QString> savePicture() override;
  void showError(const QString& text) override;

 private:
  QFileDialog& openDialog();
  QFileDialog& saveDialog();

  QWidget* window_;
  QFileDialog* openDialog_ = nullptr;  // owned by window_
  QFileDialog* saveDialog_ = nullptr;  // owned by window_
};

// Runs dialog modally. Returns the chosen file, or nothing when cancelled; the
// chosen file is selected again so the next run starts from it.
std::optional<QString> RunFileDialog(QFileDialog& dialog);

}  // namespace tavistry
