// TQuillMain: the designed controls and settings, and the picture slots as the
// user reaches them: Open, Clear and files dropped on a slot.
#include "ui/mainwindow/MainFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <array>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "../../QtTestPrinters.h"
#include "HeldLoads.h"
#include "ModalAnswer.h"
#include "ScriptedDialogProvider.h"
#include "UiFixtures.h"
#include "imaging/decode/Picture.h"
#include "ui/shared/BitmapImage.h"
#include "ui/shared/ProgramIcon.h"

namespace tavistry {
namespace {

using test::PictureFiles;
using test::ScriptedDialogProvider;

// Each test gets a fresh window whose dialogs come from a scripted provider. Members are destroyed
// in reverse order, so window goes before dialogs and files, and the files the window loaded
// outlive it.
class MainFrmTest : public ::testing::Test {
 protected:
  MainFrmTest() {
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // window then owns the provider, so dialogs stays valid only while window is alive.
    auto provider = std::make_unique<ScriptedDialogProvider>();
    dialogs = provider.get();
    window = std::make_unique<TQuillMain>(std::move(provider));
  }

  // Loads path into slot and lets the window's events run until it has landed.
  void load(int slot, const QString& path) const {
    window->LoadSlotPicture(slot, path);
    // This is an EXPECT, so a false result marks the test failed but the caller's checks still
    // run.
    EXPECT_TRUE(window->WaitForSlotLoads());
  }

  // T defaults to QWidget, so control("X") finds any widget by object name. findChild searches
  // every descendant and returns nullptr when no child has that name and type.
  template <typename T = QWidget>
  T* control(const QString& name) const {
    return window->findChild<T*>(name);
  }
  // Slots are numbered 1 to 4, matching the Image1 to Image4 labels.
  QLabel* image(int slot) const { return control<QLabel>(QStringLiteral("Image%1").arg(slot)); }
  QSize thumbnailSize(int slot) const { return image(slot)->pixmap().size(); }

  // An empty slot needs both halves cleared: the record has no source and zero sizes, and the
  // label has neither a pixmap nor a tooltip. A slot cleared on only one side fails this check.
  bool slotIsEmpty(int slot) const {
    const SlotRecord& record = window->slotRecord(slot);
    return record.source.empty() && record.sourceWidth == 0 && record.sourceHeight == 0 &&
           image(slot)->pixmap().isNull() && image(slot)->toolTip().isEmpty();
  }

  // The record keeps the file's full size, not the thumbnail's size. The label's tooltip must be
  // the path and its pixmap must be set. Every message names the slot, so a loop over slots shows
  // which one failed.
  void expectLoaded(int slot, const QString& path, int width, int height) const {
    const SlotRecord& record = window->slotRecord(slot);
    EXPECT_EQ(QString::fromStdString(record.source.name()), path) << "slot " << slot;
    EXPECT_EQ(record.sourceWidth, width) << "slot " << slot;
    EXPECT_EQ(record.sourceHeight, height) << "slot " << slot;
    EXPECT_EQ(image(slot)->toolTip(), path) << "slot " << slot;
    EXPECT_FALSE(image(slot)->pixmap().isNull()) << "slot " << slot;
  }

  // Drags files onto widget and drops them, as the desktop does: the drag
  // enters first, and Qt hands it to the nearest widget that takes drops.
  static void dropFiles(QWidget& widget, const QStringList& paths) {
    // The mime data lives on the stack and only has to outlast the two synchronous sendEvent
    // calls.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
      urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    // A file manager offers to copy or move and proposes the move.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // Sending the enter event first matters, because the drop is only wanted by a widget that
    // accepted the enter. An ASSERT here returns from this helper only, not from the calling test.
    QDragEnterEvent enter(QPoint(40, 40), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&widget, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(40, 40), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // The Shift modifier with both actions offered makes the proposal a move. Asserting that shows
    // that the copy checked two lines below was chosen by the window, not by the proposal.
    ASSERT_EQ(drop.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(&widget, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the user's file stays where it was";
  }

  PictureFiles files;
  ScriptedDialogProvider* dialogs = nullptr;
  std::unique_ptr<TQuillMain> window;
};

// One row per designed control. A null text means the control is not checked as a button.
struct ControlCase {
  const char* name;
  const char* kind;
  // Images are inside their panels, so their rectangles start at the panel's 2-pixel inset rather
  // than at window coordinates.
  QRect geometry;  // in the parent's coordinates
  const char* text;
  int tag;  // -1: the control has none
};

TEST_F(MainFrmTest, ControlsStandWhereDesigned) {
  // Buttons and panels carry a "tag" property equal to their zero-based slot: OpenBtn1 has tag 0,
  // OpenBtn4 has tag 3.
  const std::vector<ControlCase> cases{
      {"OpenBtn1", "QPushButton", {152, 16, 75, 25}, "開く①", 0},
      {"ClearBtn1", "QPushButton", {152, 48, 75, 25}, "消去①", 0},
      {"OpenBtn2", "QPushButton", {392, 16, 75, 25}, "開く②", 1},
      {"ClearBtn2", "QPushButton", {392, 48, 75, 25}, "消去②", 1},
      {"OpenBtn3", "QPushButton", {152, 168, 75, 25}, "開く③", 2},
      {"ClearBtn3", "QPushButton", {152, 200, 75, 25}, "消去③", 2},
      {"OpenBtn4", "QPushButton", {392, 168, 75, 25}, "開く④", 3},
      {"ClearBtn4", "QPushButton", {392, 200, 75, 25}, "消去④", 3},
      {"Panel1", "QFrame", {16, 16, 121, 121}, nullptr, -1},
      {"Panel2", "QFrame", {256, 16, 121, 121}, nullptr, -1},
      {"Panel3", "QFrame", {16, 168, 121, 121}, nullptr, -1},
      {"Panel4", "QFrame", {256, 168, 121, 121}, nullptr, -1},
      {"Image1", "QLabel", {2, 2, 117, 117}, nullptr, -1},
      {"Image2", "QLabel", {2, 2, 117, 117}, nullptr, -1},
      {"Image3", "QLabel", {2, 2, 117, 117}, nullptr, -1},
      {"Image4", "QLabel", {2, 2, 117, 117}, nullptr, -1},
      {"CreateBtn", "QPushButton", {392, 328, 75, 25}, "確認(&P)", -1},
      {"TrackBar1", "QSlider", {16, 336, 361, 25}, nullptr, -1},
      {"TrackBar2", "QSlider", {16, 382, 153, 27}, nullptr, -1},
      {"TrackBar3", "QSlider", {176, 382, 201, 27}, nullptr, -1},
      {"CloseBtn", "QPushButton", {392, 392, 75, 25}, "終了(&C)", -1},
      {"HelpBtn", "QPushButton", {392, 360, 75, 25}, "ﾍﾙﾌﾟ(&H)", -1},
      {"Bevel1", "QFrame", {8, 8, 233, 145}, nullptr, -1},
      {"Bevel3", "QFrame", {248, 8, 233, 145}, nullptr, -1},
      {"Bevel2", "QFrame", {8, 160, 233, 145}, nullptr, -1},
      {"Bevel4", "QFrame", {248, 160, 233, 145}, nullptr, -1},
      {"Bevel5", "QFrame", {8, 312, 473, 113}, nullptr, -1},
  };
  for (const ControlCase& c : cases) {
    // SCOPED_TRACE adds the control's name to every failure inside this iteration.
    SCOPED_TRACE(c.name);
    QWidget* widget = control(QString::fromLatin1(c.name));
    // This is an ASSERT because the checks after it dereference widget.
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), c.kind);
    EXPECT_EQ(widget->geometry(), c.geometry);
    if (c.text != nullptr) {
      auto* button = qobject_cast<QPushButton*>(widget);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
      // Neither default nor autoDefault is set, so no button takes Return for the window. The
      // Enter test depends on a button reacting only when it has focus.
      EXPECT_FALSE(button->isDefault() || button->autoDefault());
      // Every captioned button carries an icon drawn at 18 by 18 pixels.
      EXPECT_EQ(button->iconSize(), QSize(18, 18));
      EXPECT_FALSE(button->icon().isNull());
    }
    if (c.tag >= 0) {
      EXPECT_EQ(widget->property("tag").toInt(), c.tag);
    }
  }
  // Each image label sits centred and unscaled inside its own panel. The panel takes no focus, and
  // the window starts with every slot empty.
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(image(slot)->parentWidget(), control(QStringLiteral("Panel%1").arg(slot)));
    EXPECT_EQ(image(slot)->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(image(slot)->hasScaledContents());
    EXPECT_EQ(control(QStringLiteral("Panel%1").arg(slot))->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(slotIsEmpty(slot));
  }
  // Help is disabled, which is why Alt+H must do nothing in the close test.
  EXPECT_FALSE(control("HelpBtn")->isEnabled());
}

// Qt's focus chain is circular, so walking nextInFocusChain from OpenBtn1 ends back at OpenBtn1.
// Only the listed names are kept, which drops labels, frames and other widgets from the
// comparison.
TEST_F(MainFrmTest, TabOrderFollowsTheDesign) {
  // The panels take no focus, so the keyboard never stops on them.
  const QStringList expected{"OpenBtn1",  "ClearBtn1", "OpenBtn2",  "ClearBtn2", "OpenBtn3",
                             "ClearBtn3", "OpenBtn4",  "ClearBtn4", "CreateBtn", "TrackBar1",
                             "TrackBar2", "TrackBar3", "CloseBtn",  "HelpBtn"};
  QStringList order;
  QWidget* widget = control("OpenBtn1");
  do {
    if (expected.contains(widget->objectName()))
      order.append(widget->objectName());
    widget = widget->nextInFocusChain();
  } while (widget != control("OpenBtn1"));
  EXPECT_EQ(order, expected);
}

TEST_F(MainFrmTest, WindowIsFixedSizedWithDesignedCaptionFontAndIcon) {
  // The title separates the name from the version with an ideographic space, U+3000.
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Tavistry\u3000ver1.00"));
  // Equal minimum and maximum sizes fix the window at 489 by 436.
  EXPECT_EQ(window->minimumSize(), QSize(489, 436));
  EXPECT_EQ(window->maximumSize(), QSize(489, 436));
  EXPECT_EQ(window->pos(), QPoint(277, 139));
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window->font().pixelSize(), 12);
  // The Japanese family comes first, and IPAPGothic must also be in the list as a fallback.
  EXPECT_EQ(window->font().families().front(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_TRUE(window->font().families().contains("IPAPGothic"));
  EXPECT_EQ(control("Label1")->font().pixelSize(), 12) << "controls inherit the font";
  // The icon is drawn for every size from the smallest menu's to the largest tile's.
  const QList<QSize> iconSizes = window->windowIcon().availableSizes();
  EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
  EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
  EXPECT_TRUE(iconSizes.contains(QSize(256, 256)));
  // Each side the program icon provides must be listed and must render at exactly that size, not
  // be scaled from another one.
  for (const int side : ProgramIconSides()) {
    EXPECT_TRUE(iconSizes.contains(QSize(side, side))) << side;
    EXPECT_EQ(window->windowIcon().pixmap(QSize(side, side)).size(), QSize(side, side)) << side;
  }
}

// One row per slider: its range, start and step, and the label texts expected at the start,
// minimum and maximum.
struct SliderCase {
  const char* slider;
  int minimum, maximum, start, step;
  const char* label;
  const char* startText;
  const char* minimumText;
  const char* maximumText;
};

// The step serves as single step, page step and tick interval. For example, TrackBar3 runs from
// 120 to 600 in steps of 120 and starts at 480.
const std::vector<SliderCase> kSliders{
    {"TrackBar1", 0, 100, 85, 5, "Label1", "圧縮率 (85)", "圧縮率 (0)", "圧縮率 (100)"},
    {"TrackBar2", 0, 40, 20, 10, "Label2", "連結余白 (20)", "連結余白 (0)", "連結余白 (40)"},
    {"TrackBar3", 120, 600, 480, 120, "Label3", "１画像の幅・高さ (480)", "１画像の幅・高さ (120)",
     "１画像の幅・高さ (600)"},
};

TEST_F(MainFrmTest, SlidersStartAtTheirSettingsWithLabels) {
  for (const SliderCase& c : kSliders) {
    SCOPED_TRACE(c.slider);
    auto* slider = control<QSlider>(c.slider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), c.minimum);
    EXPECT_EQ(slider->maximum(), c.maximum);
    EXPECT_EQ(slider->value(), c.start);
    EXPECT_EQ(slider->singleStep(), c.step);
    EXPECT_EQ(slider->pageStep(), c.step);
    EXPECT_EQ(slider->tickInterval(), c.step);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    auto* label = control<QLabel>(c.label);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.startText));
    // The label is resized to its size hint, so a longer number widens it instead of cutting it
    // off.
    EXPECT_EQ(label->size(), label->sizeHint()) << "the label fits its text";
  }
  // The window's settings read the sliders' start values: quality 85, joining margin 20, box size
  // 480.
  EXPECT_EQ(window->quality(), 85);
  EXPECT_EQ(window->joiningMargin(), 20);
  EXPECT_EQ(window->boxSize(), 480);
}

TEST_F(MainFrmTest, LabelsFollowTheirSliders) {
  for (const SliderCase& c : kSliders) {
    SCOPED_TRACE(c.slider);
    auto* slider = control<QSlider>(c.slider);
    auto* label = control<QLabel>(c.label);
    // Setting each end in turn checks that the label rewrites itself on every change, not only at
    // start-up.
    slider->setValue(c.minimum);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.minimumText));
    slider->setValue(c.maximum);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.maximumText));
    EXPECT_EQ(label->size(), label->sizeHint());
  }
  // Dragging reaches values between the steps.
  control<QSlider>("TrackBar1")->setSliderPosition(83);
  EXPECT_EQ(control<QLabel>("Label1")->text(), QString::fromUtf8("圧縮率 (83)"));
  EXPECT_EQ(window->quality(), 83);
}

TEST_F(MainFrmTest, ArrowKeysStepTheFocusedSlider) {
  auto* slider = control<QSlider>("TrackBar3");
  // keyClick sends the key straight to the slider. One Right step of 120 takes 480 to 600, the
  // maximum.
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(slider->value(), 600);
  EXPECT_EQ(control<QLabel>("Label3")->text(), QString::fromUtf8("１画像の幅・高さ (600)"));
  // Two Left steps take 600 to 480 and then 360.
  QTest::keyClick(slider, Qt::Key_Left);
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(window->boxSize(), 360);
}

TEST_F(MainFrmTest, CloseButtonAndAltCCloseTheWindowAndAltHDoesNothing) {
  window->show();
  // Mnemonics such as Alt+C only fire in the active window, so the window is shown and activated
  // first.
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QSignalSpy helpClicked(control<QPushButton>("HelpBtn"), &QPushButton::clicked);
  QTest::keyClick(window.get(), Qt::Key_H, Qt::AltModifier);
  // A mnemonic clicks its button after a short animation; a click on the
  // enabled close button proves the animations have had their time.
  QSignalSpy closeClicked(control<QPushButton>("CloseBtn"), &QPushButton::clicked);
  QTest::keyClick(window.get(), Qt::Key_C, Qt::AltModifier);
  // The wait gives up after 5000 ms. Once the close click arrives, the earlier Alt+H has had as
  // long to act as Alt+C.
  ASSERT_TRUE(closeClicked.wait(5000));
  EXPECT_FALSE(window->isVisible());
  // Alt+H reached a disabled button, so it was never clicked.
  EXPECT_EQ(helpClicked.count(), 0);

  // The window is shown again to check the plain mouse click on the close button as well.
  window->show();
  QTest::mouseClick(control("CloseBtn"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainFrmTest, EnterPressesTheFocusedButtonOnly) {
  const QString chosen = files.write("chosen.jpg", 60, 30);
  window->show();
  // The scripted Open dialog answers with chosen on its next run.
  dialogs->openAnswers = {chosen};
  QPushButton* open = control<QPushButton>("OpenBtn2");
  open->setFocus();
  QTest::keyClick(open, Qt::Key_Return);
  // Return on the focused OpenBtn2 ran the dialog exactly once.
  EXPECT_EQ(dialogs->openRuns, 1);
  EXPECT_TRUE(window->WaitForSlotLoads());
  expectLoaded(2, chosen, 60, 30);

  // Enter on a control that is not a button does nothing; the keypad's Enter
  // presses a button as Return does.
  QTest::keyClick(control("TrackBar1"), Qt::Key_Return);
  // The count is still 1, so Return on the slider did not reach OpenBtn2 or any other button.
  EXPECT_EQ(dialogs->openRuns, 1);
  QPushButton* clear = control<QPushButton>("ClearBtn2");
  clear->setFocus();
  // Keypad Enter on the focused ClearBtn2 clears slot 2, just as Return would.
  QTest::keyClick(clear, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(slotIsEmpty(2));

  QPushButton* close = control<QPushButton>("CloseBtn");
  close->setFocus();
  QTest::keyClick(close, Qt::Key_Return);
  EXPECT_FALSE(window->isVisible());
}

// Reaches the window's handler edge, where every error of an event ends up.
class ErrorEdge : public TQuillMain {
 public:
  using TQuillMain::runHandler;
  using TQuillMain::TQuillMain;
};

// runHandler catches each exception and reports it through the dialog provider instead of letting
// it out, so the second call still runs. A bad_alloc becomes the fixed Japanese out-of-memory
// message, while another exception's own text is shown unchanged.
TEST(MainFrmErrors, OutOfMemoryIsReportedInJapanese) {
  auto provider = std::make_unique<ScriptedDialogProvider>();
  // The reference is taken before the move. It stays valid because window owns the provider and
  // lives in this same scope.
  ScriptedDialogProvider& dialogs = *provider;
  ErrorEdge window(std::move(provider));
  window.runHandler([] { throw std::bad_alloc(); });
  window.runHandler([] { throw std::runtime_error("JPEG エラー #3"); });
  EXPECT_EQ(dialogs.errors, (QStringList{QString::fromUtf8("メモリが不足しています。"),
                                         QString::fromUtf8("JPEG エラー #3")}));
}

TEST_F(MainFrmTest, LargeJpegGivesAFittedThumbnailAndRecordsItsFullSize) {
  const QString jpeg = files.write("camera.jpg", 1600, 1200);
  load(2, jpeg);
  expectLoaded(2, jpeg, 1600, 1200);
  // The 1600 by 1200 picture is fitted into the 117 by 117 box by its width. The scale is
  // 117/1600, so the height is 1200 × 117 / 1600 = 87.75, shown as 87.
  EXPECT_EQ(thumbnailSize(2), QSize(117, 87));
  // Loading slot 2 leaves slot 1 untouched.
  EXPECT_TRUE(slotIsEmpty(1));
}

TEST_F(MainFrmTest, SmallPictureIsShownAsItIs) {
  // PNG and JPEG both fit inside 117 by 117 at 100 by 50, so neither is scaled.
  for (const char* name : {"small.png", "small.jpg"}) {
    SCOPED_TRACE(name);
    const QString small = files.write(name, 100, 50, QColor(10, 200, 30), QColor(250, 5, 90));
    load(1, small);
    expectLoaded(1, small, 100, 50);
    // Shown pixel for pixel as decoded: no resampling happened.
    Picture picture;
    picture.loadFromFile(small.toStdString());
    Bitmap decoded;
    picture.copyTo(decoded);
    EXPECT_EQ(image(1)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              ToOpaqueImage(decoded).convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(MainFrmTest, DroppingThreeFilesLoadsTheFirst) {
  const QString first = files.write("first.jpg", 30, 20);
  const QString second = files.write("second.jpg", 40, 20);
  const QString third = files.write("third.jpg", 50, 20);
  // Three files are dropped on one slot. Only the first is loaded, and the rest do not spill into
  // other slots.
  dropFiles(*control("Panel4"), {first, second, third});
  EXPECT_TRUE(window->WaitForSlotLoads());
  expectLoaded(4, first, 30, 20);
  for (int slot = 1; slot <= 3; ++slot) {
    EXPECT_TRUE(slotIsEmpty(slot));
  }
}

TEST_F(MainFrmTest, FileDroppedOnTheThumbnailReachesItsSlot) {
  const QString first = files.write("first.jpg", 30, 20);
  const QString second = files.write("second.jpg", 40, 20);
  dropFiles(*control("Panel3"), {first});
  // The drop on the thumbnail is handed up to its panel. As the later request, it replaces the
  // earlier drop on slot 3.
  dropFiles(*image(3), {second});
  EXPECT_TRUE(window->WaitForSlotLoads());
  expectLoaded(3, second, 40, 20);
}

TEST_F(MainFrmTest, ASlotLightsUpWhileAFileItWouldTakeIsDraggedOverIt) {
  QWidget* panel = control("Panel2");
  // One QDragMoveEvent is built with the given type, so the same lambda can send a DragEnter.
  const auto drag = [&](QEvent::Type type, QMimeData& mime) {
    QDragMoveEvent event(QPoint(40, 40), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                         Qt::NoModifier, type);
    QApplication::sendEvent(panel, &event);
  };
  QMimeData text;
  text.setText(QStringLiteral("no file"));
  drag(QEvent::DragEnter, text);
  // Text without a file is refused, so the panel keeps its normal background.
  EXPECT_EQ(panel->backgroundRole(), QPalette::Window) << "a drag it would refuse";
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(files.write("dragged.jpg", 30, 20))});
  drag(QEvent::DragEnter, file);
  EXPECT_EQ(panel->backgroundRole(), QPalette::Highlight);
  EXPECT_EQ(control("Panel1")->backgroundRole(), QPalette::Window) << "only the slot under it";
  QDragLeaveEvent leave;
  QApplication::sendEvent(panel, &leave);
  EXPECT_EQ(panel->backgroundRole(), QPalette::Window);
  // A real drop then loads the file. The final wait lets that load end before the fixture goes.
  dropFiles(*panel, {files.path("dragged.jpg")});
  EXPECT_EQ(panel->backgroundRole(), QPalette::Window) << "the drop ends the drag";
  EXPECT_TRUE(window->WaitForSlotLoads());
}

TEST_F(MainFrmTest, FailedLoadEmptiesALoadedSlotWithoutAMessage) {
  const QString good = files.write("good.jpg", 30, 20);
  // The first 100 bytes of a valid 64 by 64 JPEG make a file that starts like a picture but is cut
  // short.
  QByteArray cut = [&] {
    QFile file(files.write("whole.jpg", 64, 64));
    file.open(QIODevice::ReadOnly);
    return file.read(100);  // cut inside the header
  }();
  const std::vector<QString> bad{
      files.writeBytes("notes.txt", "not a picture"),
      files.writeBytes("cut.jpg", cut),
      files.writeBytes("garbage.png", QByteArray(64, '\x5a')),
      files.path("missing.png"),
      files.path(""),
  };
  // Slot 1 is loaded with a good picture before each bad path. Its emptiness afterwards therefore
  // proves the failed load cleared it, rather than that it was never filled.
  for (const QString& path : bad) {
    SCOPED_TRACE(path.toStdString());
    load(1, good);
    ASSERT_FALSE(slotIsEmpty(1));
    load(1, path);
    EXPECT_TRUE(slotIsEmpty(1));
  }
  // A failed load shows no error dialog, whatever the cause.
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(MainFrmTest, ClearEmptiesOnlyItsSlot) {
  const QString path = files.write("same.jpg", 30, 20);
  // All four slots hold the same file, so the check below shows that Clear went by slot, not by
  // file.
  for (int slot = 1; slot <= 4; ++slot)
    load(slot, path);
  QTest::mouseClick(control("ClearBtn3"), Qt::LeftButton);
  EXPECT_TRUE(slotIsEmpty(3));
  for (int slot : {1, 2, 4}) {
    expectLoaded(slot, path, 30, 20);
  }
  QTest::mouseClick(control("ClearBtn3"), Qt::LeftButton);
  EXPECT_TRUE(slotIsEmpty(3)) << "clearing an empty slot changes nothing";
}

TEST_F(MainFrmTest, OpenButtonLoadsTheChosenFileIntoItsSlot) {
  const QString chosen = files.write("chosen.jpg", 60, 30);
  const QString other = files.write("other.jpg", 20, 20);
  load(3, other);
  // The answers are used in order: chosen for the first run, then nullopt, which stands for a
  // cancelled dialog.
  dialogs->openAnswers = {chosen, std::nullopt};
  QTest::mouseClick(control("OpenBtn4"), Qt::LeftButton);
  EXPECT_TRUE(window->WaitForSlotLoads());
  expectLoaded(4, chosen, 60, 30);
  QTest::mouseClick(control("OpenBtn3"), Qt::LeftButton);  // cancelled
  // The cancelled Open leaves slot 3's earlier picture in place.
  expectLoaded(3, other, 20, 20);
  // Both clicks ran the dialog, so the cancel came from the dialog, not from a skipped run.
  EXPECT_EQ(dialogs->openRuns, 2);
}

TEST_F(MainFrmTest, PicturesGivenFillTheEmptySlotsFromSlot1On) {
  const QString a = files.write("a.jpg", 30, 20);
  const QString b = files.write("b.png", 20, 30);
  const QString c = files.write("c.bmp", 10, 10);
  const QString d = files.write("d.jpg", 40, 10);
  const QString e = files.write("e.jpg", 10, 40);
  const QString held = files.write("held.jpg", 16, 16);
  const QString bad = files.writeBytes("bad.png", "no picture");
  struct Case {
    const char* name;
    // Position i of each array is slot i+1.
    std::array<QString, 4> before;  // an empty path is an empty slot
    QStringList given;
    std::array<QString, 4> after;
  };
  // In "loaded slots kept", slots 1 and 3 hold held.jpg, so a goes to 2, b goes to 4, and c finds
  // no empty slot. In "an unusable name", bad takes slot 2 and fails, so b goes on to slot 3 and
  // slot 2 stays empty.
  const Case cases[] = {
      {"into an empty window", {}, {a, b}, {a, b, "", ""}},
      {"names beyond the slots ignored", {}, {a, b, c, d, e}, {a, b, c, d}},
      {"loaded slots kept", {held, "", held, ""}, {a, b, c}, {held, a, held, b}},
      {"an unusable name keeps its slot empty", {}, {a, bad, b}, {a, "", b, ""}},
      {"a full window takes nothing", {a, b, c, d}, {e}, {a, b, c, d}},
      {"nothing given", {"", b, "", ""}, {}, {"", b, "", ""}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (int slot = 1; slot <= 4; ++slot) {
      // Every slot is cleared first, so each case starts from its own before state and not from
      // the last case's result.
      window->ClearSlot(slot);
      if (const QString& path = test.before[static_cast<std::size_t>(slot - 1)]; !path.isEmpty())
        load(slot, path);
    }
    window->LoadIntoEmptySlots(test.given);
    EXPECT_TRUE(window->WaitForSlotLoads());
    for (int slot = 1; slot <= 4; ++slot) {
      // An empty expected path means an empty slot, whose record names no source.
      EXPECT_EQ(QString::fromStdString(window->slotRecord(slot).source.name()),
                test.after[static_cast<std::size_t>(slot - 1)])
          << "slot " << slot;
      // The label has a pixmap exactly when a file is expected in that slot.
      EXPECT_EQ(image(slot)->pixmap().isNull(),
                test.after[static_cast<std::size_t>(slot - 1)].isEmpty())
          << "slot " << slot;
    }
  }
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

// The window's loads, each held by the test until it lets it go.
class MainFrmHeldLoads : public MainFrmTest {
 protected:
  // Every decode of this window waits on held until the test settles it. The base class is built
  // first, so window exists here. held is destroyed before the base's window, which releases any
  // load still waiting before the window goes.
  MainFrmHeldLoads() { window->slotLoads().setDecode(held.decode()); }

  QFrame* panel(int slot) const { return control<QFrame>(QStringLiteral("Panel%1").arg(slot)); }

  // Lets the window's events run until slot has no load any more.
  bool waitUntilLanded(int slot) const {
    // The returned flag is what the tests assert, so a slot that never lands fails the test.
    return test::ProcessEventsUntil([&] { return !window->slotLoading(slot); });
  }
  // Lets the window's events run until n loads have started.
  bool waitUntilStarted(std::size_t n) const {
    // The check uses at least n, so loads that started beyond n do not make the wait miss.
    return test::ProcessEventsUntil([&] { return held.started().size() >= n; });
  }

  test::HeldLoads held;
};

TEST_F(MainFrmHeldLoads, SlotLoadsBesideAWindowThatKeepsWorking) {
  const QString slow = files.write("slow.jpg", 300, 200);
  const QString quick = files.write("quick.png", 40, 20);
  // Only the load is started here. The decode then waits in held.
  window->LoadSlotPicture(1, slow);
  // The window's thread is back at once: the load is still held.
  EXPECT_TRUE(window->slotLoading(1));
  EXPECT_EQ(image(1)->text(), QString::fromUtf8("読み込み中…"));
  // The wait cursor is set on slot 1's panel, and no application-wide override cursor is used.
  EXPECT_EQ(panel(1)->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is over slot 1 only";
  EXPECT_FALSE(panel(2)->testAttribute(Qt::WA_SetCursor));

  // Meanwhile the rest of the window works: another slot loads and clears,
  // the sliders move.
  window->LoadSlotPicture(2, quick);
  // The fate is stored by path, so letting quick through works even if its decode has not reached
  // its wait yet.
  held.letThrough(quick);
  ASSERT_TRUE(waitUntilLanded(2));
  expectLoaded(2, quick, 40, 20);
  QTest::mouseClick(control("ClearBtn2"), Qt::LeftButton);
  EXPECT_TRUE(slotIsEmpty(2));
  control<QSlider>("TrackBar1")->setValue(60);
  EXPECT_EQ(control<QLabel>("Label1")->text(), QString::fromUtf8("圧縮率 (60)"));
  // Slot 1 is still loading after all that, so the work above did not depend on it.
  EXPECT_TRUE(window->slotLoading(1));

  held.letThrough(slow);
  ASSERT_TRUE(waitUntilLanded(1));
  expectLoaded(1, slow, 300, 200);
  // Landing removes the loading text and the panel's own cursor.
  EXPECT_TRUE(image(1)->text().isEmpty());
  EXPECT_FALSE(panel(1)->testAttribute(Qt::WA_SetCursor));
}

// One way a superseded first load can end.
struct SupersedeCase {
  const char* name;
  bool loadsHonourStops;
  // What happens to the first load, after the second request came: it is let
  // through or fails, before or after the second one ends.
  bool firstFails;
  bool firstEndsFirst;
};

// Each case builds its own HeldLoads with the chosen stop handling and installs it on this one
// window.
TEST_F(MainFrmTest, TheNewestRequestForASlotWins) {
  const SupersedeCase cases[] = {
      {"first stopped", true, false, true},
      {"first ignores its stop and ends first", false, false, true},
      {"first ignores its stop and ends last", false, false, false},
      {"first fails after the newer request", false, true, true},
      {"first fails after the newer one landed", false, true, false},
  };
  const QString first = files.write("first.jpg", 30, 20);
  const QString second = files.write("second.png", 20, 30);
  for (const SupersedeCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::HeldLoads held(c.loadsHonourStops ? test::HeldLoads::Stops::Honoured
                                            : test::HeldLoads::Stops::Ignored);
    window->slotLoads().setDecode(held.decode());
    window->LoadSlotPicture(3, first);
    // Waiting for the first start before the drop makes both loads of slot 3 run together.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return held.started().size() == 1; }));
    dropFiles(*control("Panel3"), {second});  // a drop supersedes an Open
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return held.started().size() == 2; }));
    // When stops are honoured, the first load has already given up, so its fate is stored but
    // nobody waits on it.
    const auto endFirst = [&] { c.firstFails ? held.fail(first) : held.letThrough(first); };
    if (c.firstEndsFirst)
      endFirst();
    // For example, in "ignores its stop and ends last", second lands first and first's finished
    // picture then has to be thrown away.
    held.letThrough(second);
    if (!c.firstEndsFirst)
      endFirst();
    EXPECT_TRUE(window->WaitForSlotLoads());
    // Whatever the first load came to, once it has ended it changes nothing.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return window->slotLoads().running() == 0; }));
    expectLoaded(3, second, 20, 30);
    // Only an honoured stop makes the first load give up and count itself.
    EXPECT_EQ(held.stopped(), c.loadsHonourStops ? 1 : 0);
    // The decode is detached before this iteration's held is destroyed at the end of the loop
    // body.
    window->slotLoads().setDecode(nullptr);
  }
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(MainFrmHeldLoads, ClearStopsTheLoadAndLeavesTheSlotEmpty) {
  const QString path = files.write("picture.jpg", 30, 20);
  window->LoadSlotPicture(4, path);
  ASSERT_TRUE(waitUntilStarted(1));
  QTest::mouseClick(control("ClearBtn4"), Qt::LeftButton);
  // The slot stops loading at the click itself, without waiting for the decode to end.
  EXPECT_FALSE(window->slotLoading(4));
  EXPECT_TRUE(slotIsEmpty(4));
  EXPECT_TRUE(image(4)->text().isEmpty());
  EXPECT_FALSE(panel(4)->testAttribute(Qt::WA_SetCursor));
  // Clear requested the decode's stop, and the held load counted itself as stopped.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return held.stopped() == 1; }))
      << "the decode gave up through its stop token";
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return window->slotLoads().running() == 0; }));
  // The abandoned load has ended and left nothing in the slot.
  EXPECT_TRUE(slotIsEmpty(4));
}

TEST_F(MainFrmHeldLoads, FailedLoadEmptiesTheSlotWithoutAMessage) {
  const QString good = files.write("good.jpg", 30, 20);
  // good is let through before its load starts, so load() can wait for it as usual.
  held.letThrough(good);
  load(1, good);
  const QString bad = files.write("bad.jpg", 30, 20);
  window->LoadSlotPicture(1, bad);
  // Starting a load clears the previous picture at once, before the decode ends.
  EXPECT_TRUE(slotIsEmpty(1)) << "the old picture goes as the new load starts";
  held.fail(bad);
  ASSERT_TRUE(waitUntilLanded(1));
  EXPECT_TRUE(slotIsEmpty(1));
  EXPECT_TRUE(image(1)->text().isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(MainFrmHeldLoads, FilesGivenKeepTheirSlotsWhateverOrderTheyFinishIn) {
  // A window that loads all four at once, so that they can end in any order.
  qputenv("TAVISTRY_THREADS", "4");
  window = std::make_unique<TQuillMain>(std::make_unique<ScriptedDialogProvider>());
  qunsetenv("TAVISTRY_THREADS");
  // The replacement window does not have the fixture's decode, so it is installed again.
  window->slotLoads().setDecode(held.decode());
  const QStringList given{files.write("a.jpg", 30, 20), files.write("b.png", 20, 30),
                          files.write("c.bmp", 10, 10), files.write("d.jpg", 40, 10)};
  window->LoadIntoEmptySlots(given);
  ASSERT_TRUE(waitUntilStarted(4));
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_TRUE(window->slotLoading(slot)) << "slot " << slot;
  // A later start's files, handed over meanwhile: no slot is empty for them.
  window->LoadIntoEmptySlots({files.write("e.jpg", 10, 40)});
  // The files are released in reverse, from slot 4 back to slot 1. Each one must land in its own
  // slot, not in the order of completion.
  for (int i = 3; i >= 0; --i) {
    held.letThrough(given[i]);
    ASSERT_TRUE(waitUntilLanded(i + 1));
  }
  expectLoaded(1, given[0], 30, 20);
  expectLoaded(2, given[1], 20, 30);
  expectLoaded(3, given[2], 10, 10);
  expectLoaded(4, given[3], 40, 10);
  // e.jpg never started a load, because all four slots were already taken.
  EXPECT_EQ(held.started().size(), 4u);
}

TEST_F(MainFrmHeldLoads, ClosingTheWindowStopsItsLoadsAndWaitsForNone) {
  const QString first = files.write("first.jpg", 30, 20);
  const QString second = files.write("second.jpg", 30, 20);
  window->show();
  window->LoadSlotPicture(1, first);
  window->LoadSlotPicture(2, second);
  ASSERT_TRUE(waitUntilStarted(2));
  // close returns while both decodes are still waiting.
  window->close();  // returns while both decodes are still held
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->slotLoading(1) || window->slotLoading(2));
  // Once closed, WaitForSlotLoads returns false at once instead of waiting for the held decodes.
  EXPECT_FALSE(window->WaitForSlotLoads()) << "nothing waits once the window closes";
  // Closing requested both decodes' stops, and both gave up.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return held.stopped() == 2; }));
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return window->slotLoads().running() == 0; }));
  // The ended loads placed no result in the slots.
  EXPECT_TRUE(slotIsEmpty(1) && slotIsEmpty(2)) << "no result lands after the close";
}

}  // namespace
}  // namespace tavistry
