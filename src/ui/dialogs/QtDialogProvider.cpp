// Qt implementations of the window's dialogs.
#include "ui/dialogs/QtDialogProvider.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include "ui/dialogs/PictureFileDialog.h"
#include "ui/dialogs/PictureFileDialogs.h"
#include "ui/shared/FocusReturn.h"

namespace tavistry {

QtDialogProvider::QtDialogProvider(QWidget* window) : window_(window) {}

PictureFileDialog& QtDialogProvider::openDialog() {
  if (openDialog_ == nullptr) {
    openDialog_ = new PictureFileDialog(window_);
    SetUpPictureOpenDialog(*openDialog_);
  }
  return *openDialog_;
}

PictureFileDialog& QtDialogProvider::saveDialog() {
  if (saveDialog_ == nullptr) {
    saveDialog_ = new PictureFileDialog(window_);
    SetUpPictureSaveDialog(*saveDialog_);
  }
  return *saveDialog_;
}

std::optional<QString> QtDialogProvider::openPicture() {
  std::optional<QString> chosen = openDialog().run();
  ReturnFocusTo(*window_);
  return chosen;
}

std::optional<QString> QtDialogProvider::savePicture() {
  // The overwrite question closes just before the dialog itself does.
  std::optional<QString> chosen = saveDialog().run();
  ReturnFocusTo(*window_);
  return chosen;
}

void QtDialogProvider::showError(const QString& text) {
  // The error box carries the application's title, as the desktop's own boxes do.
  QMessageBox::critical(window_, QGuiApplication::applicationDisplayName(), text);
  ReturnFocusTo(*window_);
}

}  // namespace tavistry
