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
      line_(new QLabel(this)),
      decoder_(new PreviewDecoder(this)) {
  setObjectName(QStringLiteral("PicturePreview"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture_->setObjectName(QStringLiteral("PreviewPicture"));
  picture_->setFixedSize(kBoxSide, kBoxSide);
  picture_->setAlignment(Qt::AlignCenter);
  line_->setObjectName(QStringLiteral("PreviewLine"));
  line_->setAlignment(Qt::AlignCenter);
  // As wide as the box, and wrapped should a large font make a text longer:
  // a wider pane would narrow the file list each time a text shows.
  line_->setFixedWidth(kBoxSide);
  picture_->setWordWrap(true);
  line_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture_);
  layout->addWidget(line_);
  layout->addStretch();
  connect(decoder_, &PreviewDecoder::decoded, this, &PicturePreview::showOutcome);
}

void PicturePreview::showFile(const QString& path) {
  // Only regular files: reading a pipe or a device may never end.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    clear();
    return;
  }
  showTexts(Showing::Loading, PreviewLoadingText(), QString());
  devicePixelRatio_ = picture_->devicePixelRatioF();
  decoder_->request(path, DeviceBox(kBoxSide, devicePixelRatio_));
}

void PicturePreview::clear() {
  decoder_->withdraw();
  showTexts(Showing::Nothing, QString(), QString());
}

void PicturePreview::showOutcome(const QString& path, const PreviewOutcome& outcome) {
  try {
    if (!outcome.loaded) {
      showTexts(Showing::Failure, PreviewCannotShowText(), outcome.failureReason);
    } else {
      const SlotRecord& record = outcome.loaded->record;
      picture_->setPixmap(ToScreenPixmap(outcome.loaded->thumbnail, devicePixelRatio_));
      line_->setText(PreviewSizeText(record.sourceWidth, record.sourceHeight));
      showing_ = Showing::Picture;
    }
  } catch (const std::exception& error) {
    // The pixmap could not be made.
    showTexts(Showing::Failure, PreviewCannotShowText(), PreviewFailureReason(error));
  }
  shownPath_ = path;
}

void PicturePreview::showTexts(Showing showing, const QString& inPlace, const QString& line) {
  // setText alone keeps a picture when the text is the one it had.
  picture_->clear();
  picture_->setText(inPlace);
  line_->setText(line);
  showing_ = showing;
  shownPath_.clear();
}

}  // namespace tavistry
