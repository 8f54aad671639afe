// TQuillMain: builds the window from MainFrm.ui, keeps the slot records and the
// setting labels current, and turns button clicks and drops into slot loads.
#include "ui/mainwindow/MainFrm.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "components/DropFilesUnit.h"
#include "imaging/jpeg/JpegWriter.h"
#include "sheet/SheetComposer.h"
#include "sheet/SheetSettings.h"
#include "ui/dialogs/QtDialogProvider.h"
#include "ui/dialogs/SaveJpegData.h"
#include "ui/previewwindow/LocalSizeCaption.h"
#include "ui/previewwindow/ShowForm.h"
#include "ui/shared/EnterClicksButton.h"
#include "ui/shared/ErrorTexts.h"
#include "ui/shared/FocusReturn.h"
#include "ui/shared/Glyphs.h"
#include "ui/shared/ProgramIcon.h"
#include "ui/shared/ScreenPlacement.h"
#include "ui/shared/ScreenThumbnail.h"
#include "ui/shared/WaitCursor.h"
#include "ui/shared/WindowFont.h"
#include "ui_MainFrm.h"

namespace tavistry {
namespace {

// Where the window first appears, in design pixels: it is placed, not centred,
// though never off the screen.
constexpr QPoint kDesignedPosition(277, 139);

QString SettingLabel(const QString& caption, int value) {
  return caption + QStringLiteral(" (") + QString::number(value) + QLatin1Char(')');
}

void SetLabel(QLabel& label, const QString& caption, const QSlider& slider) {
  label.setText(SettingLabel(caption, slider.value()));
  label.adjustSize();  // the label sizes itself to its text
}

// A slider spans its setting's range and starts at its initial value.
void SetUpSlider(QSlider& slider, const SheetSetting& setting) {
  slider.setRange(setting.minimum, setting.maximum);
  slider.setValue(setting.initial);
}

void CheckSlotNumber(int slot) {
  if (slot < 1 || slot > TQuillMain::kSlotCount) {
    throw std::out_of_range("slot number out of range");
  }
}

// Releases a window once control is back in the event loop, so nothing that is
// still on the stack of its modal run can reach a deleted object.
struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};

// The pictures the confirm button decodes at once: TAVISTRY_THREADS when it
// holds a whole number from 1 up, else one per core (0). Read at each confirm,
// so that a test or a benchmark can compare the two ways in one process.
std::size_t ConfirmThreads() {
  bool valid = false;
  const int threads = qEnvironmentVariableIntValue("TAVISTRY_THREADS", &valid);
  return valid && threads >= 1 ? static_cast<std::size_t>(threads) : 0;
}

// The slot a button serves: its "tag" property (0 to 3) plus one.
int SlotOfButton(const QObject* sender) {
  if (sender == nullptr)
    throw std::invalid_argument("handler called without a sender");
  return sender->property("tag").toInt() + 1;
}

}  // namespace

TQuillMain::TQuillMain(std::unique_ptr<DialogProvider> dialogs, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TQuillMain>()), dialogs_(std::move(dialogs)) {
  ui_->setupUi(this);
  SetUpSlider(*ui_->TrackBar1, kQualitySetting);
  SetUpSlider(*ui_->TrackBar2, kMarginSetting);
  SetUpSlider(*ui_->TrackBar3, kBoxSetting);
  if (!dialogs_)
    dialogs_ = std::make_unique<QtDialogProvider>(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(size());
  PlaceOnScreen(*this, kDesignedPosition);
  setFont(WindowFont());
  setWindowIcon(ProgramIcon());
  connectControls();
  LetEnterClickFocusedButtons(*this);
  createDropTargets();
  FormCreate();
}

TQuillMain::~TQuillMain() = default;

void TQuillMain::connectControls() {
  for (QPushButton* open : {ui_->OpenBtn1, ui_->OpenBtn2, ui_->OpenBtn3, ui_->OpenBtn4}) {
    SetButtonGlyph(*open, Glyph::OpenFolder);
    connect(open, &QPushButton::clicked, this, [this, open] { OpenBtn1Click(open); });
  }
  for (QPushButton* clear : {ui_->ClearBtn1, ui_->ClearBtn2, ui_->ClearBtn3, ui_->ClearBtn4}) {
    SetButtonGlyph(*clear, Glyph::Eraser);
    connect(clear, &QPushButton::clicked, this, [this, clear] { ClearBtn1Click(clear); });
  }
  SetButtonGlyph(*ui_->CreateBtn, Glyph::PageMagnifier);
  SetButtonGlyph(*ui_->CloseBtn, Glyph::ExitDoor);
  SetButtonGlyph(*ui_->HelpBtn, Glyph::HelpBook);
  connect(ui_->CreateBtn, &QPushButton::clicked, this, &TQuillMain::CreateBtnClick);
  connect(ui_->CloseBtn, &QPushButton::clicked, this, &TQuillMain::CloseBtnClick);
  connect(ui_->TrackBar1, &QSlider::valueChanged, this, &TQuillMain::TrackBar1Change);
  connect(ui_->TrackBar2, &QSlider::valueChanged, this, &TQuillMain::TrackBar2Change);
  connect(ui_->TrackBar3, &QSlider::valueChanged, this, &TQuillMain::TrackBar3Change);
}

void TQuillMain::createDropTargets() {
  using DropHandler = void (TQuillMain::*)(QObject*, const QStringList&);
  constexpr std::array<DropHandler, kSlotCount> handlers{
      &TQuillMain::DropFiles1Drop, &TQuillMain::DropFiles2Drop, &TQuillMain::DropFiles3Drop,
      &TQuillMain::DropFiles4Drop};
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    auto* drop = new TDropFiles(this);
    drop->setObjectName(QStringLiteral("DropFiles%1").arg(slot));
    drop->setTargetControl(slotPanel(slot));
    const DropHandler handler = handlers[static_cast<std::size_t>(slot - 1)];
    drop->setOnDrop([this, handler](QObject* sender, const QStringList& files) {
      (this->*handler)(sender, files);
    });
    dropFiles_[static_cast<std::size_t>(slot - 1)] = drop;
  }
}

void TQuillMain::FormCreate() {
  // Slot data live in the slot records, not in the panels, so the panels carry
  // no caption that would need hiding.
  TrackBar1Change();
  TrackBar2Change();
  TrackBar3Change();
}

const SlotRecord& TQuillMain::slotRecord(int slot) const {
  CheckSlotNumber(slot);
  return slots_[static_cast<std::size_t>(slot - 1)];
}

int TQuillMain::quality() const {
  return ui_->TrackBar1->value();
}
int TQuillMain::joiningMargin() const {
  return ui_->TrackBar2->value();
}
int TQuillMain::boxSize() const {
  return ui_->TrackBar3->value();
}

QLabel* TQuillMain::slotImage(int slot) const {
  CheckSlotNumber(slot);
  auto* image = findChild<QLabel*>(QStringLiteral("Image%1").arg(slot));
  if (image == nullptr)
    throw std::logic_error("slot image view missing");
  return image;
}

QFrame* TQuillMain::slotPanel(int slot) const {
  CheckSlotNumber(slot);
  auto* panel = findChild<QFrame*>(QStringLiteral("Panel%1").arg(slot));
  if (panel == nullptr)
    throw std::logic_error("slot panel missing");
  return panel;
}

void TQuillMain::LoadSlotPicture(int slot, const QString& path) {
  try {
    const WaitCursor waiting;
    QLabel* image = slotImage(slot);
    // The thumbnail box is the image view's client area, read at every load.
    ScreenThumbnail loaded =
        LoadScreenThumbnail(path, image->contentsRect().size(), image->devicePixelRatioF());
    // Everything that can fail is done: the slot's parts change together.
    slots_[static_cast<std::size_t>(slot - 1)] = std::move(loaded.record);
    image->setPixmap(loaded.pixmap);
    image->setToolTip(path);
  } catch (const std::exception&) {
    // A picture that cannot be loaded leaves its slot empty; the empty slot is
    // the whole message.
    try {
      ClearSlot(slot);
    } catch (const std::exception&) {
      // Only a slot number out of range gets here; there is nothing to empty.
    }
  }
}

void TQuillMain::LoadIntoEmptySlots(const QStringList& paths) {
  // The slots are chosen before anything loads: a name that fails keeps the
  // slot it was given, empty, as a failed load always does.
  std::array<int, kSlotCount> emptySlots{};
  qsizetype emptyCount = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (slots_[static_cast<std::size_t>(slot - 1)].source.empty())
      emptySlots[static_cast<std::size_t>(emptyCount++)] = slot;
  }
  const qsizetype count = std::min(emptyCount, paths.size());
  for (qsizetype i = 0; i < count; ++i)
    LoadSlotPicture(emptySlots[static_cast<std::size_t>(i)], paths[i]);
}

void TQuillMain::ClearSlot(int slot) {
  QLabel* image = slotImage(slot);
  slots_[static_cast<std::size_t>(slot - 1)] = SlotRecord{};
  image->clear();
  image->setToolTip(QString());
}

void TQuillMain::OpenBtn1Click(QObject* sender) {
  runHandler([this, sender] {
    const std::optional<QString> path = dialogs_->openPicture();
    if (!path)
      return;
    LoadSlotPicture(SlotOfButton(sender), *path);
  });
}

void TQuillMain::ClearBtn1Click(QObject* sender) {
  runHandler([this, sender] { ClearSlot(SlotOfButton(sender)); });
}

void TQuillMain::dropOnSlot(int slot, const QStringList& files) {
  // Only the first name counts; the rest of a multiple drop is ignored.
  if (!files.isEmpty())
    LoadSlotPicture(slot, files.front());
}

void TQuillMain::DropFiles1Drop(QObject*, const QStringList& files) {
  dropOnSlot(1, files);
}
void TQuillMain::DropFiles2Drop(QObject*, const QStringList& files) {
  dropOnSlot(2, files);
}
void TQuillMain::DropFiles3Drop(QObject*, const QStringList& files) {
  dropOnSlot(3, files);
}
void TQuillMain::DropFiles4Drop(QObject*, const QStringList& files) {
  dropOnSlot(4, files);
}

std::optional<std::vector<std::uint8_t>> TQuillMain::encodeSheet() const {
  // The sheet and the decoded slot pictures are gone once the data is made.
  DrawOptions drawing;
  drawing.threads = ConfirmThreads();
  const std::optional<ComposedSheet> composed =
      ComposeSheet(slots_, boxSize(), joiningMargin(), drawing);
  // Slots whose pictures are all empty give a sheet without pixels, which
  // encodes to nothing: treated like no slot at all.
  if (!composed || composed->sheet.empty())
    return std::nullopt;
  return EncodeJpeg(composed->sheet, quality());
}

int TQuillMain::runPreview(std::span<const std::uint8_t> jpeg) {
  const std::unique_ptr<TShowFrm, DeleteLater> preview(new TShowFrm());
  preview->setWindowTitle(LocalSizeCaption(jpeg.size()));
  preview->showJpeg(jpeg);
  const int result = preview->exec();
  // The preview is a window of its own; the main window takes the keyboard back.
  ReturnFocusTo(*this);
  return result;
}

void TQuillMain::CreateBtnClick() {
  runHandler([this] {
    const std::optional<std::vector<std::uint8_t>> jpeg = [this] {
      const WaitCursor waiting;
      return encodeSheet();
    }();
    if (!jpeg)
      return;
    // The bytes measured for the caption and shown are the bytes saved.
    if (runPreview(*jpeg) == TShowFrm::kSaveResult)
      SaveJpegData(*dialogs_, *jpeg);
  });
}

void TQuillMain::TrackBar1Change() {
  SetLabel(*ui_->Label1, tr("圧縮率"), *ui_->TrackBar1);
}
void TQuillMain::TrackBar2Change() {
  SetLabel(*ui_->Label2, tr("連結余白"), *ui_->TrackBar2);
}
void TQuillMain::TrackBar3Change() {
  SetLabel(*ui_->Label3, tr("１画像の幅・高さ"), *ui_->TrackBar3);
}

void TQuillMain::CloseBtnClick() {
  close();
}

void TQuillMain::showError(const std::exception& error) {
  try {
    dialogs_->showError(ErrorText(error));
  } catch (...) {
    // Showing the error failed too (memory is short); the handler ends quietly
    // rather than let an exception into Qt's event loop.
  }
}

}  // namespace tavistry
