// TQuillMain: builds the window from MainFrm.ui, keeps the slot records and the
// setting labels current, and turns button clicks and drops into slot loads.
#include "ui/mainwindow/MainFrm.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

#include "components/DropFilesUnit.h"
#include "imaging/jpeg/JpegWriter.h"
#include "sheet/SheetComposer.h"
#include "sheet/SheetSettings.h"
#include "ui/dialogs/QtDialogProvider.h"
#include "ui/dialogs/SaveJpegData.h"
#include "ui/mainwindow/ScreenThumbnail.h"
#include "ui/previewwindow/LocalSizeCaption.h"
#include "ui/previewwindow/ShowForm.h"
#include "ui/shared/BackgroundThreads.h"
#include "ui/shared/BitmapImage.h"
#include "ui/shared/EnterClicksButton.h"
#include "ui/shared/ErrorTexts.h"
#include "ui/shared/FocusReturn.h"
#include "ui/shared/Glyphs.h"
#include "ui/shared/GuiMailbox.h"
#include "ui/shared/ProgramIcon.h"
#include "ui/shared/ScreenPlacement.h"
#include "ui/shared/WaitCursor.h"
#include "ui/shared/WindowFont.h"
#include "ui_MainFrm.h"

namespace tavistry {
namespace {

// What became of each slot's load and Clear, for benchmarks and bug reports
// (QT_LOGGING_RULES=tavistry.slots.info=true); silent otherwise.
Q_LOGGING_CATEGORY(lcSlots, "tavistry.slots", QtWarningMsg)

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

// The pictures decoded at once, by the confirm button and by the slot loads:
// TAVISTRY_THREADS when it holds a whole number from 1 up, else one per core
// (0). Read at each confirm, so that a test or a benchmark can compare the
// two ways in one process, and for the slots when the window is made.
std::size_t PicturesAtOnce() {
  bool valid = false;
  const int threads = qEnvironmentVariableIntValue("TAVISTRY_THREADS", &valid);
  return valid && threads >= 1 ? static_cast<std::size_t>(threads) : 0;
}

// What a slot shows in its picture's place while its picture loads.
QString SlotLoadingCaption() {
  return TQuillMain::tr("読み込み中…");
}

// The slot a button serves: its "tag" property (0 to 3) plus one.
int SlotOfButton(const QObject* sender) {
  if (sender == nullptr)
    throw std::invalid_argument("handler called without a sender");
  return sender->property("tag").toInt() + 1;
}

}  // namespace

TQuillMain::TQuillMain(std::unique_ptr<DialogProvider> dialogs, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TQuillMain>()),
      dialogs_(std::move(dialogs)),
      loads_(new SlotLoads(kSlotCount, PicturesAtOnce(), this)) {
  ui_->setupUi(this);
  SetUpSlider(*ui_->TrackBar1, kQualitySetting);
  SetUpSlider(*ui_->TrackBar2, kMarginSetting);
  SetUpSlider(*ui_->TrackBar3, kBoxSetting);
  connect(loads_, &SlotLoads::ended, this, &TQuillMain::slotLoadEnded);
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
    drop->setOnDragOver([this, slot](QObject*, bool over) { showDropAcceptance(slot, over); });
    // The panel paints its own face, so that it can light up under a drag.
    slotPanel(slot)->setAutoFillBackground(true);
    dropFiles_[static_cast<std::size_t>(slot - 1)] = drop;
  }
}

void TQuillMain::showDropAcceptance(int slot, bool over) {
  slotPanel(slot)->setBackgroundRole(over ? QPalette::Highlight : QPalette::Window);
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
    QLabel* image = slotImage(slot);
    // A new load replaces whatever the slot held, and a failed one leaves it
    // empty: either way the old picture is gone now.
    emptySlot(slot);
    showSlotLoading(slot, true);
    // The thumbnail box is the image view's client area, read at every load.
    loads_->request(slot, path,
                    DeviceBox(image->contentsRect().size(), image->devicePixelRatioF()));
  } catch (const std::exception&) {
    // Only a slot number out of range gets here; there is no slot to load.
  }
}

void TQuillMain::slotLoadEnded(int slot, const QString& path,
                               const std::optional<LoadedSlot>& loaded) {
  try {
    showSlotLoading(slot, false);
    qCInfo(lcSlots).noquote() << "slot" << slot << (loaded ? "loaded" : "left empty");
    if (!loaded)
      return;  // a picture that cannot be loaded leaves its slot empty, without a message
    QLabel* image = slotImage(slot);
    const QPixmap pixmap = ToScreenPixmap(loaded->thumbnail, image->devicePixelRatioF());
    // Everything that can fail is done: the slot's parts change together.
    slots_[static_cast<std::size_t>(slot - 1)] = loaded->record;
    image->setPixmap(pixmap);
    image->setToolTip(path);
  } catch (const std::exception&) {
    // No memory for the pixmap: the slot stays empty, as for a failed load.
  }
}

void TQuillMain::showSlotLoading(int slot, bool loading) {
  QLabel* image = slotImage(slot);
  if (loading) {
    image->setText(SlotLoadingCaption());
    slotPanel(slot)->setCursor(Qt::WaitCursor);
  } else {
    image->clear();
    slotPanel(slot)->unsetCursor();
  }
}

void TQuillMain::LoadIntoEmptySlots(const QStringList& paths) {
  // The slots are chosen before anything loads: a name that fails keeps the
  // slot it was given, empty, as a failed load always does.
  std::array<int, kSlotCount> emptySlots{};
  qsizetype emptyCount = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (slots_[static_cast<std::size_t>(slot - 1)].source.empty() && !loads_->loading(slot))
      emptySlots[static_cast<std::size_t>(emptyCount++)] = slot;
  }
  const qsizetype count = std::min(emptyCount, paths.size());
  for (qsizetype i = 0; i < count; ++i)
    LoadSlotPicture(emptySlots[static_cast<std::size_t>(i)], paths[i]);
}

void TQuillMain::ClearSlot(int slot) {
  CheckSlotNumber(slot);
  loads_->cancel(slot);
  showSlotLoading(slot, false);
  emptySlot(slot);
  qCInfo(lcSlots).noquote() << "slot" << slot << "cleared";
}

void TQuillMain::emptySlot(int slot) {
  QLabel* image = slotImage(slot);
  slots_[static_cast<std::size_t>(slot - 1)] = SlotRecord{};
  image->clear();
  image->setToolTip(QString());
}

bool TQuillMain::slotLoading(int slot) const {
  CheckSlotNumber(slot);
  return loads_->loading(slot);
}

bool TQuillMain::WaitForSlotLoads() {
  if (closing_)
    return false;
  if (!loads_->anyLoading())
    return true;
  QEventLoop loop;
  connect(loads_, &SlotLoads::allEnded, &loop, &QEventLoop::quit);
  connect(this, &TQuillMain::closing, &loop, &QEventLoop::quit);
  loop.exec();
  return !closing_ && !loads_->anyLoading();
}

void TQuillMain::closeEvent(QCloseEvent* event) {
  closing_ = true;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    loads_->cancel(slot);
  emit closing();
  QWidget::closeEvent(event);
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

std::optional<std::vector<std::uint8_t>> TQuillMain::encodeSheetBesideTheWindow() {
  // The sheet is built from the slots and settings of this moment; the
  // window goes on meanwhile, and what the user does in it now changes
  // nothing of this sheet.
  struct Outcome {
    std::optional<std::vector<std::uint8_t>> jpeg;
    std::exception_ptr error;
  };
  DrawOptions drawing;
  drawing.threads = PicturesAtOnce();
  auto work = [records = slots_, boxSize = boxSize(), margin = joiningMargin(), quality = quality(),
               drawing] {
    Outcome outcome;
    try {
      const std::optional<ComposedSheet> composed = ComposeSheet(records, boxSize, margin, drawing);
      // Slots whose pictures are all empty give a sheet without pixels,
      // which encodes to nothing: treated like no slot at all.
      if (composed && !composed->sheet.empty())
        outcome.jpeg = EncodeJpeg(composed->sheet, quality);
    } catch (...) {
      outcome.error = std::current_exception();
    }
    return outcome;
  };

  QEventLoop loop;
  std::optional<Outcome> ended;
  const std::shared_ptr<GuiMailbox> mailbox = GuiMailbox::For(&loop);
  StartBackgroundThread([mailbox, work = std::move(work), &ended, &loop] {
    auto outcome = std::make_shared<Outcome>(work());
    // ended and loop are reached only through the mailbox, closed before they go.
    mailbox->post([outcome, &ended, &loop] {
      ended = std::move(*outcome);
      loop.quit();
    });
  });
  connect(this, &TQuillMain::closing, &loop, &QEventLoop::quit);
  loop.exec();
  mailbox->close();
  if (!ended)
    return std::nullopt;  // the window closed first; the sheet is left unfinished
  if (ended->error)
    std::rethrow_exception(ended->error);
  return std::move(ended->jpeg);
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
  if (confirming_)
    return;  // pressed again while the first press still builds its sheet
  confirming_ = true;
  runHandler([this] {
    const std::optional<std::vector<std::uint8_t>> jpeg = [this] {
      const WaitCursor waiting;
      std::optional<std::vector<std::uint8_t>> encoded;
      if (WaitForSlotLoads())
        encoded = encodeSheetBesideTheWindow();
      return encoded;
    }();
    if (!jpeg || closing_)
      return;
    // The bytes measured for the caption and shown are the bytes saved.
    if (runPreview(*jpeg) == TShowFrm::kSaveResult)
      SaveJpegData(*dialogs_, *jpeg);
  });
  confirming_ = false;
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
