// TShowFrm: built from ShowForm.ui; the code adds the window frame, font and
// glyphs, ties the buttons to their results and shows the decoded picture.
#include "ui/previewwindow/ShowForm.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "imaging/jpeg/JpegPreview.h"
#include "ui/shared/BitmapImage.h"
#include "ui/shared/EnterClicksButton.h"
#include "ui/shared/Glyphs.h"
#include "ui/shared/ScreenPlacement.h"
#include "ui/shared/WindowFont.h"
#include "ui_ShowForm.h"

namespace tavistry {
namespace {

// Where the window first appears, in design pixels: it is placed, not centred,
// though never off the screen.
constexpr QPoint kDesignedPosition(219, 190);

}  // namespace

TShowFrm::TShowFrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TShowFrm>()) {
  ui_->setupUi(this);
  // A sizeable top-level frame with minimise and maximise, not a dialog frame.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  PlaceOnScreen(*this, kDesignedPosition);
  setFont(WindowFont());
  SetButtonGlyph(*ui_->BitBtn1, Glyph::FloppyDisk);
  SetButtonGlyph(*ui_->BitBtn2, Glyph::NoEntry);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { done(kSaveResult); });
  connect(ui_->BitBtn2, &QPushButton::clicked, this, [this] { done(kCloseResult); });
  LetEnterClickFocusedButtons(*this);
  // The window opens ready to save: Enter or Space on the focused button.
  ui_->BitBtn1->setFocus();
}

TShowFrm::~TShowFrm() = default;

void TShowFrm::showJpeg(std::span<const std::uint8_t> jpeg) {
  // One decoded pixel per device pixel: on a scaled screen the artefacts stay
  // as sharp as the file holds them, never smoothed by enlarging.
  const QPixmap pixmap = ToScreenPixmap(DecodeJpegPreview(jpeg), devicePixelRatioF());
  ui_->Image1->setPixmap(pixmap);
  // The view takes the picture's size; the scroll area does not stretch it.
  const QSize picture = pixmap.deviceIndependentSize().toSize();
  ui_->Image1->resize(picture);
  widenFor(picture);
}

void TShowFrm::widenFor(QSize picture) {
  // The scroll area spans the window's height; a picture taller than its
  // inside gets a vertical scroll bar, which takes width from it.
  const int frame = 2 * ui_->ScrollBox1->frameWidth();
  const bool scrollsDown = picture.height() + frame > height();
  const int scrollBar = scrollsDown ? ui_->ScrollBox1->style()->pixelMetric(
                                          QStyle::PM_ScrollBarExtent, nullptr, ui_->ScrollBox1)
                                    : 0;
  const int wanted = picture.width() + frame + scrollBar + ui_->Panel1->minimumWidth();
  if (wanted <= width())
    return;
  resize(wanted, height());
  // Kept on the screen: narrowed to its room, and moved left if need be.
  PlaceOnScreen(*this, kDesignedPosition);
}

QSize TShowFrm::pictureSize() const {
  return ui_->Image1->pixmap().size();
}

void TShowFrm::reject() {
  done(kCloseResult);
}

}  // namespace tavistry
