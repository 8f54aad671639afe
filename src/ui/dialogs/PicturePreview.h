// The preview pane of the picture dialogs: shows the file under the cursor as
// the slot would load it (same decoders, same thumbnail rules) with its size.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace tavistry {

class PicturePreview : public QFrame {
  Q_OBJECT

 public:
  // Side of the square box the previewed picture is fitted into.
  static constexpr int kBoxSide = 160;

  explicit PicturePreview(QWidget* parent = nullptr);

  // Shows the picture at path, or nothing when path is not a readable picture
  // file. Never throws.
  void showFile(const QString& path);

  const QString& shownPath() const noexcept { return shownPath_; }

 private:
  void showNothing();

  QLabel* picture_;
  QLabel* sizeText_;
  QString shownPath_;
};

}  // namespace tavistry
