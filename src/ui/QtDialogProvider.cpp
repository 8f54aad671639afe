// Qt implementations of the window's dialogs.
#include "ui/QtDialogProvider.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include "ui/PictureFileDialogs.h"

namespace tavistry {

QtDialogProvider::QtDialogProvider(QWidget* window) : window_(window) {}

QFileDialog& QtDialogProvider::openDialog() {
  // Built on first call only and parented to window_, which deletes it; every later call returns
  // the same dialog, so its folder and selection carry over between runs.
  if (openDialog_ == nullptr) {
    openDialog_ = new QFileDialog(window_);
    SetUpPictureOpenDialog(*openDialog_);
  }
  return *openDialog_;
}

QFileDialog& QtDialogProvider::saveDialog() {
  if (saveDialog_ == nullptr) {
    saveDialog_ = new QFileDialog(window_);
    SetUpPictureSaveDialog(*saveDialog_);
  }
  return *saveDialog_;
}

std::optional<QString> QtDialogProvider::openPicture() {
  return RunFileDialog(openDialog());
}

std::optional<QString> QtDialogProvider::savePicture() {
  return RunFileDialog(saveDialog());
}

void QtDialogProvider::showError(const QString& text) {
  // The error box carries the application's title, as the desktop's own boxes do.
  QMessageBox::critical(window_, QGuiApplication::applicationDisplayName(), text);
}

// A rejected dialog and an accepted one with no selected file both give nothing; otherwise the
// first selected file is selected again, so the next exec opens in its folder with its name filled
// in.
std::optional<QString> RunFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty())
    return std::nullopt;
  dialog.selectFile(chosen.front());
  return chosen.front();
}

}  // namespace tavistry
