// TShowFrm: the preview window. It shows encoded JPEG data decoded again, at one
// pixel per pixel in a scroll area, and ends its modal run with the result of
// the button pressed: save or close.
#pragma once

#include <QDialog>
#include <QSize>
#include <cstdint>
#include <memory>
#include <span>

namespace Ui {
class TShowFrm;
}

namespace tavistry {

class TShowFrm : public QDialog {
  Q_OBJECT

 public:
  // The modal results: BitBtn1 saves, BitBtn2 and the close box close.
  static constexpr int kSaveResult = 1;
  static constexpr int kCloseResult = 2;

  // Builds the window hidden, at its designed size and place. Without a parent
  // it is a top-level window of the application.
  explicit TShowFrm(QWidget* parent = nullptr);
  ~TShowFrm() override;

  // Decodes jpeg at full size and shows it unscaled at the top-left of the
  // scroll area, which gets scroll bars when the picture is larger than its
  // visible part. The window is widened, where the screen has room, until the
  // picture's whole width shows; it never becomes smaller than designed.
  // Throws what DecodeJpegPreview throws; the window keeps its previous
  // picture then.
  void showJpeg(std::span<const std::uint8_t> jpeg);

  // The size of the picture shown; empty before showJpeg.
  QSize pictureSize() const;

 public slots:
  // The close box, the system menu and Escape end the modal run with
  // kCloseResult, as BitBtn2 does.
  void reject() override;

 private:
  void widenFor(QSize picture);

  std::unique_ptr<Ui::TShowFrm> ui_;
};

}  // namespace tavistry
