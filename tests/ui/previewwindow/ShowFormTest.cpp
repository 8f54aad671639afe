// TShowFrm: the designed window and controls, the results its buttons, keys and
// close box end it with, and the picture shown unscaled with scroll bars.
#include "ui/previewwindow/ShowForm.h"

#include <gtest/gtest.h>

#include "../../QtTestPrinters.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "PreviewAnswer.h"
#include "UiFixtures.h"
#include "imaging/jpeg/JpegPreview.h"
#include "imaging/jpeg/JpegWriter.h"
#include "ui/shared/BitmapImage.h"
#include "ui/shared/ScreenPlacement.h"

namespace tavistry {
namespace {

using test::JpegOfSize;
using test::PreviewAnswer;
using test::PreviewPress;

// Looks a control up by its object name and returns null when no child has that name and type, so
// each lookup is checked before it is used.
template <typename T = QWidget>
T* Control(const TShowFrm& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

TEST(ShowForm, ControlsStandWhereDesigned) {
  TShowFrm window;
  // Activating the layout sets the child geometries without showing the window, so the positions
  // below can be read straight away.
  window.layout()->activate();

  EXPECT_EQ(window.windowTitle(), QStringLiteral("ShowFrm"));
  EXPECT_EQ(window.size(), QSize(598, 357)) << "the client area of a 606 x 384 frame";
  EXPECT_EQ(window.pos(), QPoint(219, 190));
  EXPECT_EQ(window.parent(), nullptr);
  const Qt::WindowFlags flags = window.windowFlags();
  // The masked type is the plain top-level Window, even though the window ends through exec and
  // QDialog::finished.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_EQ(window.font().pixelSize(), 12);
  EXPECT_EQ(window.font().families().front(), QString::fromUtf8("ＭＳ Ｐゴシック"));

  // The scroll box is not resizable, so the label keeps the picture's own size and the box scrolls
  // over it.
  auto* scroll = Control<QScrollArea>(window, "ScrollBox1");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->geometry(), QRect(0, 0, 491, 357));
  EXPECT_EQ(scroll->frameShadow(), QFrame::Sunken);
  EXPECT_FALSE(scroll->widgetResizable());
  auto* image = Control<QLabel>(window, "Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(scroll->widget(), image);
  EXPECT_FALSE(image->hasScaledContents());

  auto* panel = Control<QFrame>(window, "Panel1");
  ASSERT_NE(panel, nullptr);
  // The panel starts where the scroll box ends: 491 + 107 = 598, the full client width.
  EXPECT_EQ(panel->geometry(), QRect(491, 0, 107, 357));
  EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);

  struct ButtonCase {
    const char* name;
    QRect geometry;
    const char* text;
  };
  for (const ButtonCase& c : {ButtonCase{"BitBtn1", {10, 10, 90, 33}, "保存(&S)"},
                              ButtonCase{"BitBtn2", {10, 58, 90, 33}, "閉じる(&C)"}}) {
    SCOPED_TRACE(c.name);
    auto* button = Control<QPushButton>(window, c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), panel);
    EXPECT_EQ(button->geometry(), c.geometry);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
    // Neither button is a default button, so Enter reaches a button only when that button has the
    // focus.
    EXPECT_FALSE(button->isDefault() || button->autoDefault());
    EXPECT_EQ(button->iconSize(), QSize(18, 18));
    EXPECT_FALSE(button->icon().isNull());
  }
}

// The panel keeps its 107 width and the scroll box takes the rest: 800 - 107 = 693.
TEST(ShowForm, ResizingKeepsThePanelWidthAtTheRightEdge) {
  TShowFrm window;
  window.resize(800, 500);
  window.layout()->activate();
  EXPECT_EQ(Control(window, "ScrollBox1")->geometry(), QRect(0, 0, 693, 500));
  EXPECT_EQ(Control(window, "Panel1")->geometry(), QRect(693, 0, 107, 500));
}

// The name becomes the test's suffix, and the result is the value exec returns for that press.
struct ResultCase {
  const char* name;
  PreviewPress press;
  int result;
};

class ShowFormResult : public testing::TestWithParam<ResultCase> {};

TEST_P(ShowFormResult, EndsTheModalRunWithTheButtonsResult) {
  TShowFrm window;
  // The answer is set up before exec, which blocks until the window ends and so leaves no later
  // point to press anything.
  const PreviewAnswer answer(GetParam().press);

  const int result = window.exec();

  EXPECT_TRUE(answer.shown);
  EXPECT_TRUE(answer.applicationModal) << "the main window takes no input meanwhile";
  EXPECT_TRUE(answer.endedByPress);
  EXPECT_EQ(result, GetParam().result);
}

// Enter ends the window with the result of whichever button holds the focus: Save at opening,
// Close once the focus is on it.
INSTANTIATE_TEST_SUITE_P(
    Presses, ShowFormResult,
    testing::Values(ResultCase{"SaveButton", PreviewPress::Save, TShowFrm::kSaveResult},
                    ResultCase{"CloseButton", PreviewPress::Close, TShowFrm::kCloseResult},
                    ResultCase{"AltS", PreviewPress::AltS, TShowFrm::kSaveResult},
                    ResultCase{"AltC", PreviewPress::AltC, TShowFrm::kCloseResult},
                    ResultCase{"EnterAtOpening", PreviewPress::EnterAtOpening,
                               TShowFrm::kSaveResult},
                    ResultCase{"EnterOnClose", PreviewPress::EnterOnClose, TShowFrm::kCloseResult},
                    ResultCase{"CloseBox", PreviewPress::CloseBox, TShowFrm::kCloseResult}),
    [](const testing::TestParamInfo<ResultCase>& param) { return param.param.name; });

// Showing the window is needed for it to have a focus widget to compare.
TEST(ShowForm, OpensWithTheFocusOnSave) {
  TShowFrm window;
  window.show();
  EXPECT_EQ(window.focusWidget(), Control(window, "BitBtn1"));
}

// Return sent both to the scroll box and to the window itself must not end it; only Escape does,
// and it finishes exactly once with the close result.
TEST(ShowForm, EnterAwayFromTheButtonsDoesNotEndTheWindowAndEscapeCloses) {
  TShowFrm window;
  window.show();
  QSignalSpy finished(&window, &QDialog::finished);
  QWidget* scroll = Control(window, "ScrollBox1");
  scroll->setFocus();
  QTest::keyClick(scroll, Qt::Key_Return);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(finished.count(), 0);
  QTest::keyClick(scroll, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  ASSERT_EQ(finished.count(), 1);
  // The first argument of the single finished signal carries the result code.
  EXPECT_EQ(finished.front().front().toInt(), TShowFrm::kCloseResult);
}

TEST(ShowForm, ShowsTheDecodedDataUnscaledAtTheTopLeft) {
  const std::vector<std::uint8_t> jpeg = JpegOfSize(123, 77, 5);
  TShowFrm window;
  window.showJpeg(jpeg);

  EXPECT_EQ(window.pictureSize(), QSize(123, 77));
  auto* image = Control<QLabel>(window, "Image1");
  EXPECT_EQ(image->geometry(), QRect(0, 0, 123, 77));
  // The data decoded again, artefacts and all, not the picture that was encoded.
  const QImage expected = ToOpaqueImage(DecodeJpegPreview(jpeg));
  // Converting to the expected format keeps a mere difference of pixel format from failing the
  // comparison.
  EXPECT_EQ(image->pixmap().toImage().convertToFormat(expected.format()), expected);
}

// The height stays at 357 whatever the picture. A 480 x 300 picture fits the 491-wide box, but 480
// x 1500 needs a vertical bar, which narrows the view below 480, so the window widens. A width of
// 3000 is more than the screen allows, so a horizontal bar remains.
TEST(ShowForm, WindowWidensToShowTheWholeSheetWidthWhereTheScreenAllows) {
  struct SizeCase {
    int width, height;
    bool widened, horizontal, vertical;
  };
  const SizeCase cases[] = {
      {123, 77, false, false, false}, {480, 300, false, false, false},
      {480, 1500, true, false, true}, {600, 300, true, false, false},
      {600, 2520, true, false, true}, {3000, 300, true, true, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    TShowFrm window;
    window.showJpeg(JpegOfSize(c.width, c.height));
    window.show();
    // Processing events lets the sizing done after show take effect before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(window.height(), 357);
    if (c.widened) {
      EXPECT_GT(window.width(), 598);
      // However much it widens, the window never exceeds the room that RoomOnScreen reports for
      // its screen.
      EXPECT_LE(window.width(), RoomOnScreen(*window.screen()).width());
    } else {
      EXPECT_EQ(window.width(), 598) << "never smaller than designed";
    }
    auto* scroll = Control<QScrollArea>(window, "ScrollBox1");
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.horizontal);
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.vertical);
    // The label always keeps the picture's full size, and the scroll bars show whatever part of it
    // the view cannot.
    EXPECT_EQ(Control<QLabel>(window, "Image1")->size(), QSize(c.width, c.height));
  }
}

TEST(ShowForm, DataThatDoesNotDecodeThrowsAndShowsNothing) {
  TShowFrm window;
  // These bytes do not decode, so showJpeg must throw, and pictureSize must stay empty afterwards.
  const std::vector<std::uint8_t> broken{0xFF, 0xD8, 0xFF, 0x00};
  EXPECT_ANY_THROW(window.showJpeg(broken));
  EXPECT_TRUE(window.pictureSize().isEmpty());
}

}  // namespace
}  // namespace tavistry
