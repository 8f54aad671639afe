// PictureFileDialog: Qt's own file dialog (not the desktop's, so a preview pane
// fits beside the list) as the window's picture dialogs use it. One instance
// serves every run, so each run starts where the previous one ended.
#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

class QAbstractItemView;

namespace tavistry {

class PicturePreview;

class PictureFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // A dialog with the preview pane beside its list; the pane shows the
  // picture of the file selected in the list.
  explicit PictureFileDialog(QWidget* parent = nullptr);

  // When set, a name in a folder that does not exist is refused with a
  // message, and the dialog stays open for another name.
  void setRequireExistingFolder(bool require) { requireExistingFolder_ = require; }
  bool requiresExistingFolder() const noexcept { return requireExistingFolder_; }

  // Runs the dialog modally. Returns the chosen file (with the default suffix
  // added to a name typed without one), or nothing when the user cancels. A
  // chosen file is remembered: the next run opens in its folder with it
  // selected in the list, the name field and the preview pane.
  std::optional<QString> run();

  PicturePreview& preview() const noexcept { return *preview_; }

 public slots:
  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void sizeForFirstShow();
  void selectRemembered();
  QAbstractItemView* fileList() const;
  void previewSelection();
  void closePopups();

  PicturePreview* preview_;
  QString remembered_;
  bool requireExistingFolder_ = false;
  bool shownBefore_ = false;
};

}  // namespace tavistry
