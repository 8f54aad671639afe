// The preview pane of the picture dialogs: shows the selected file as the slot
// would load it (same decoders, same thumbnail rules) with its size below,
// decoded off the GUI thread; or in the picture's place that it is on its way,
// or that it cannot be shown with the reason below.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace tavistry {

class PreviewDecoder;
struct PreviewOutcome;

class PicturePreview : public QFrame {
  Q_OBJECT

 public:
  // Side of the square box the previewed picture is fitted into.
  static constexpr int kBoxSide = 160;

  // What the pane shows.
  enum class Showing {
    Nothing,  // no file, or no regular file, is selected
    Loading,  // the selected file's picture is being decoded
    Picture,  // the picture and its size
    Failure,  // that the file cannot be shown, and why
  };

  explicit PicturePreview(QWidget* parent = nullptr);

  // Shows the picture at path: at once the placeholder, and the picture or
  // the reason it cannot be shown once decoded; a later call supersedes it.
  // An empty path, a folder or any other file that is no regular file (a
  // pipe would never end) clears the pane. Never throws.
  void showFile(const QString& path);

  // Clears the pane and forgets the file asked for.
  void clear();

  Showing showing() const noexcept { return showing_; }
  // The file whose picture or failure is shown, else empty.
  const QString& shownPath() const noexcept { return shownPath_; }
  PreviewDecoder& decoder() const noexcept { return *decoder_; }

 private:
  void showOutcome(const QString& path, const PreviewOutcome& outcome);
  // Text in the picture's place and in the line below it.
  void showTexts(Showing showing, const QString& inPlace, const QString& line);

  QLabel* picture_;
  QLabel* line_;  // the picture's size, or why it cannot be shown
  PreviewDecoder* decoder_;
  Showing showing_ = Showing::Nothing;
  QString shownPath_;
  qreal devicePixelRatio_ = 1;  // of the screen the pending picture is made for
};

}  // namespace tavistry
