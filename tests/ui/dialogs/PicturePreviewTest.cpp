// The dialogs' preview pane: its decodes run off the GUI thread behind a
// placeholder, only the newest selection is shown however the decodes end,
// moving through a folder leaves no backlog, the pane clears when nothing is
// selected, and a file that cannot be shown says why.
#include "ui/dialogs/PicturePreview.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <algorithm>
#include <thread>
#include <vector>

#include "../../QtTestPrinters.h"
#include "GatedDecode.h"
#include "ModalAnswer.h"
#include "UiFixtures.h"
#include "imaging/jpeg/JpegWriter.h"
#include "ui/dialogs/PreviewDecoder.h"
#include "ui/dialogs/PreviewTexts.h"

namespace tavistry {
namespace {

using Showing = PicturePreview::Showing;
using test::ProcessEventsUntil;

const QLabel& PictureOf(const PicturePreview& preview) {
  return *preview.findChild<QLabel*>(QStringLiteral("PreviewPicture"));
}

QString LineOf(const PicturePreview& preview) {
  return preview.findChild<QLabel*>(QStringLiteral("PreviewLine"))->text();
}

bool Settled(const PicturePreview& preview) {
  return ProcessEventsUntil([&] { return preview.decoder().running() == 0; });
}

class PicturePreviewGated : public ::testing::Test {
 protected:
  PicturePreviewGated() { preview.decoder().setDecode(gate.decode()); }
  ~PicturePreviewGated() override {
    for (const QString& path : gate.started())
      gate.letThrough(path);
    EXPECT_TRUE(Settled(preview));
  }

  bool shows(const QString& path) {
    return ProcessEventsUntil(
        [&] { return preview.showing() == Showing::Picture && preview.shownPath() == path; });
  }

  test::PictureFiles files;
  test::GatedDecode gate;
  PicturePreview preview;
};

TEST_F(PicturePreviewGated, DecodesOffTheGuiThreadWhileThePlaceholderShows) {
  const QString file = files.write("photo.jpg", 40, 30);
  preview.showFile(file);
  EXPECT_EQ(preview.showing(), Showing::Loading);
  EXPECT_TRUE(PictureOf(preview).pixmap().isNull());
  EXPECT_EQ(PictureOf(preview).text(), PreviewLoadingText());
  EXPECT_TRUE(LineOf(preview).isEmpty());

  gate.letThrough(file);
  ASSERT_TRUE(shows(file));
  EXPECT_EQ(PictureOf(preview).pixmap().size(), QSize(40, 30));
  EXPECT_EQ(LineOf(preview), QStringLiteral("1200 x 900"));
  ASSERT_EQ(gate.threads().size(), 1U);
  EXPECT_NE(gate.threads().front(), std::this_thread::get_id());
}

TEST_F(PicturePreviewGated, ANewerSelectionDropsAnOlderResult) {
  const QString slow = files.write("slow.jpg", 40, 30);
  const QString fast = files.write("fast.jpg", 40, 30);
  preview.showFile(slow);
  preview.showFile(fast);
  gate.letThrough(fast);
  ASSERT_TRUE(shows(fast));

  gate.letThrough(slow);
  ASSERT_TRUE(Settled(preview));
  EXPECT_EQ(preview.showing(), Showing::Picture);
  EXPECT_EQ(preview.shownPath(), fast);
}

TEST_F(PicturePreviewGated, MovingThroughAFolderLeavesNoBacklog) {
  std::vector<QString> folder;
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"})
    folder.push_back(files.write(QString::fromLatin1(name), 40, 30));
  // The first file twice, as the dialog asks when it selects it.
  preview.showFile(folder[0]);
  for (const QString& file : folder)
    preview.showFile(file);
  ASSERT_TRUE(ProcessEventsUntil([&] { return gate.started().size() == 2; }));
  EXPECT_EQ(preview.decoder().running(), PreviewDecoder::kMostAtOnce);

  for (const QString& file : folder)
    gate.letThrough(file);
  ASSERT_TRUE(shows(folder.back()));
  ASSERT_TRUE(Settled(preview));
  std::vector<QString> decoded = gate.started();
  std::sort(decoded.begin(), decoded.end());  // the threads start in any order
  EXPECT_EQ(decoded, (std::vector<QString>{folder[0], folder[1], folder[3]}))
      << "only the first two and the newest are decoded";
  EXPECT_EQ(preview.shownPath(), folder.back());
}

TEST_F(PicturePreviewGated, NothingSelectedClearsThePane) {
  const QString shown = files.write("shown.jpg", 40, 30);
  const QString pending = files.write("pending.jpg", 40, 30);
  const QString nothings[] = {QString(), QDir::tempPath(), files.path("missing.jpg")};
  for (const QString& nothing : nothings) {
    SCOPED_TRACE(nothing.toStdString());
    preview.showFile(shown);
    gate.letThrough(shown);
    ASSERT_TRUE(shows(shown));

    preview.showFile(nothing);
    EXPECT_EQ(preview.showing(), Showing::Nothing);
    EXPECT_TRUE(preview.shownPath().isEmpty());
    EXPECT_TRUE(PictureOf(preview).pixmap().isNull());
    EXPECT_TRUE(PictureOf(preview).text().isEmpty());
    EXPECT_TRUE(LineOf(preview).isEmpty());
  }

  // A decode under way when the selection goes shows nothing when it ends.
  preview.showFile(pending);
  preview.clear();
  gate.letThrough(pending);
  ASSERT_TRUE(Settled(preview));
  EXPECT_EQ(preview.showing(), Showing::Nothing);
}

TEST(PicturePreview, ShowsWhatTheSlotWouldLoad) {
  test::PictureFiles files;
  PicturePreview preview;
  const QString jpeg = files.write("wide.jpg", 800, 400);
  preview.showFile(jpeg);
  ASSERT_TRUE(ProcessEventsUntil([&] { return preview.showing() == Showing::Picture; }));
  EXPECT_EQ(preview.shownPath(), jpeg);
  EXPECT_EQ(PictureOf(preview).pixmap().size(), QSize(160, 80));
  EXPECT_EQ(LineOf(preview), QStringLiteral("800 x 400"));
}

// Where a PNG file holds its colour type: after the signature (8 bytes), the
// header chunk's length and type (8), width and height (8) and bit depth (1).
constexpr int kPngColourTypeAt = 25;

// A file that cannot be shown, and the reason the pane gives.
struct Unshowable {
  const char* name;
  QByteArray bytes;
  const char* reason;
};

TEST(PicturePreview, SaysWhyAFileCannotBeShown) {
  test::PictureFiles files;
  PicturePreview preview;
  // So large that every reason is longer than the box is wide.
  QFont large = preview.font();
  large.setPixelSize(PicturePreview::kBoxSide / 4);
  preview.setFont(large);
  const int width = preview.sizeHint().width();
  const std::vector<std::uint8_t> jpeg = test::JpegOfSize(64, 48);
  const QByteArray jpegBytes(reinterpret_cast<const char*>(jpeg.data()),
                             static_cast<qsizetype>(jpeg.size()));
  QFile png(files.write("good.png", 16, 16));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  QByteArray damagedPng = png.readAll();
  damagedPng[kPngColourTypeAt] = 7;  // no such colour type
  const Unshowable cases[] = {
      {"empty.jpg", QByteArray(), "空のファイルです"},
      {"notes.txt", "a picture, it says", "対応していない形式です"},
      {"photo.png", jpegBytes, "拡張子と中身が違います"},
      {"cut.jpg", jpegBytes.left(jpegBytes.size() / 2), "途中で切れています"},
      {"bad.png", "xx", "対応していない形式です"},
      {"damaged.png", damagedPng, "壊れています"},
  };
  for (const Unshowable& unshowable : cases) {
    SCOPED_TRACE(unshowable.name);
    const QString path = files.writeBytes(QString::fromLatin1(unshowable.name), unshowable.bytes);
    preview.showFile(path);
    ASSERT_TRUE(Settled(preview));
    EXPECT_EQ(preview.showing(), Showing::Failure);
    EXPECT_EQ(preview.shownPath(), path);
    EXPECT_TRUE(PictureOf(preview).pixmap().isNull());
    EXPECT_EQ(PictureOf(preview).text(), PreviewCannotShowText());
    EXPECT_EQ(LineOf(preview), QString::fromUtf8(unshowable.reason));
    EXPECT_EQ(preview.sizeHint().width(), width) << "the file list would give way";
  }
}

}  // namespace
}  // namespace tavistry
