// The dialogs' preview pane. It loads as a slot does, so what it shows is
// exactly what a slot would show for the same file.
#include "ui/dialogs/PicturePreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <exception>

#include "ui/shared/ScreenThumbnail.h"

namespace tavistry {

PicturePreview::PicturePreview(QWidget* parent)
    : QFrame(parent), picture_(new QLabel(this)), sizeText_(new QLabel(this)) {
  setObjectName(QStringLiteral("PicturePreview"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture_->setObjectName(QStringLiteral("PreviewPicture"));
  picture_->setFixedSize(kBoxSide, kBoxSide);
  picture_->setAlignment(Qt::AlignCenter);
  sizeText_->setObjectName(QStringLiteral("PreviewSize"));
  sizeText_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture_);
  layout->addWidget(sizeText_);
  layout->addStretch();
}

void PicturePreview::showFile(const QString& path) {
  // Only regular files: reading a FIFO or a device would hang the dialog.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    showNothing();
    return;
  }
  try {
    const ScreenThumbnail loaded =
        LoadScreenThumbnail(path, QSize(kBoxSide, kBoxSide), picture_->devicePixelRatioF());
    picture_->setPixmap(loaded.pixmap);
    sizeText_->setText(
        QStringLiteral("%1 x %2").arg(loaded.record.sourceWidth).arg(loaded.record.sourceHeight));
    shownPath_ = path;
  } catch (const std::exception&) {
    // A file that cannot be previewed simply shows nothing, as a slot would.
    showNothing();
  }
}

void PicturePreview::showNothing() {
  picture_->clear();
  sizeText_->clear();
  shownPath_.clear();
}

}  // namespace tavistry
