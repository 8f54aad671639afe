// The dialogs' preview pane. It loads as a slot does, so what it shows is
// exactly what a slot would show for the same file, but on threads of its own
// (PreviewDecoder): the placeholder shows at once and the picture follows.
#include "ui/dialogs/PicturePreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "ui/dialogs/PreviewDecoder.h"
#include "ui/dialogs/PreviewTexts.h"
#include "ui/shared/BitmapImage.h"

namespace tavistry {
namespace {

// The box's device pixels, rounded down so the picture never overflows it.
QSize DeviceBox(int side, qreal devicePixelRatio) {
  const int devicePixels = static_cast<int>(std::floor(side * devicePixelRatio));
  return {devicePixels, devicePixels};
}

}  // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QFrame(parent),
      picture_(new QLabel(this)),
      text_(new QLabel(this)),
      decoder_(new PreviewDecoder(this)) {
  setObjectName(QStringLiteral("PicturePreview"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture_->setObjectName(QStringLiteral("PreviewPicture"));
  picture_->setFixedSize(kBoxSide, kBoxSide);
  picture_->setAlignment(Qt::AlignCenter);
  text_->setObjectName(QStringLiteral("PreviewSize"));
  text_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture_);
  layout->addWidget(text_);
  layout->addStretch();
  connect(decoder_, &PreviewDecoder::decoded, this, &PicturePreview::showOutcome);
}

void PicturePreview::showFile(const QString& path) {
  // Only regular files: reading a pipe or a device may never end.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    clear();
    return;
  }
  showText(Showing::Loading, PreviewLoadingText());
  devicePixelRatio_ = picture_->devicePixelRatioF();
  decoder_->request(path, DeviceBox(kBoxSide, devicePixelRatio_));
}

void PicturePreview::clear() {
  decoder_->withdraw();
  showText(Showing::Nothing, QString());
}

void PicturePreview::showOutcome(const QString& path, const PreviewOutcome& outcome) {
  try {
    if (!outcome.loaded) {
      showText(Showing::Failure, outcome.failure);
    } else {
      const SlotRecord& record = outcome.loaded->record;
      picture_->setPixmap(ToScreenPixmap(outcome.loaded->thumbnail, devicePixelRatio_));
      text_->setText(PreviewSizeText(record.sourceWidth, record.sourceHeight));
      showing_ = Showing::Picture;
    }
  } catch (const std::exception& error) {
    // The pixmap could not be made.
    showText(Showing::Failure, PreviewFailureText(error));
  }
  shownPath_ = path;
}

void PicturePreview::showText(Showing showing, const QString& text) {
  picture_->clear();
  text_->setText(text);
  showing_ = showing;
  shownPath_.clear();
}

}  // namespace tavistry
