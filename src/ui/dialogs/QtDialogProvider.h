// The dialogs the program really shows: one picture open dialog and one save
// dialog, kept for the window's lifetime so each use starts where the last ended,
// and Qt's critical message box for errors.
#pragma once

#include <QString>

#include "ui/dialogs/DialogProvider.h"

class QWidget;

namespace tavistry {

class PictureFileDialog;

class QtDialogProvider : public DialogProvider {
 public:
  // The dialogs are created as children of window, which owns them; they are
  // built on first use.
  explicit QtDialogProvider(QWidget* window);

  std::optional<QString> openPicture() override;
  std::optional<QString> savePicture() override;
  void showError(const QString& text) override;

 private:
  PictureFileDialog& openDialog();
  PictureFileDialog& saveDialog();

  QWidget* window_;
  PictureFileDialog* openDialog_ = nullptr;  // owned by window_
  PictureFileDialog* saveDialog_ = nullptr;  // owned by window_
};

}  // namespace tavistry
