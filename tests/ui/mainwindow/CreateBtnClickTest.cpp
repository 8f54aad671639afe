// The confirm press from the slots to the saved file: the preview's caption and
// picture, the saved bytes against tavistry-sheet's, and every way of leaving
// the preview or failing to save.
#include <gtest/gtest.h>

#include "../../QtTestPrinters.h"
#ifndef _WIN32
#include "support/FileWriteConditions.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "HeldLoads.h"
#include "ModalAnswer.h"
#include "PreviewAnswer.h"
#include "ScriptedDialogProvider.h"
#include "UiFixtures.h"
#include "cli/SheetCommand.h"
#include "imaging/jpeg/JpegPreview.h"
#include "ui/dialogs/SaveJpegData.h"
#include "ui/mainwindow/MainFrm.h"
#include "ui/previewwindow/LocalSizeCaption.h"
#include "ui/shared/BitmapImage.h"

namespace tavistry {
namespace {

#ifndef _WIN32
using test::FileSizeLimit;
using test::PermissionsBindRoot;
#endif
using test::PictureFiles;
using test::PreviewAnswer;
using test::PreviewPress;
using test::ScriptedDialogProvider;

// Returns an empty array when the file cannot be opened, so a missing output compares unequal to
// real bytes instead of stopping the test here.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

// A view over the array's bytes with no copy; it stays valid only while the array lives and is not
// changed.
std::span<const std::uint8_t> BytesOf(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()),
          static_cast<std::size_t>(data.size())};
}

// Values for the three sliders; the sheet command takes the same three numbers as options.
struct Settings {
  int quality, margin, boxSize;
};

class CreateBtnClickTest : public ::testing::Test {
 protected:
  // The window takes ownership of the provider. The raw pointer is kept to queue answers and to
  // read what was asked, and it is valid only while the window lives. The output folder is made
  // here so save targets inside it have a parent.
  CreateBtnClickTest() {
    auto provider = std::make_unique<ScriptedDialogProvider>();
    dialogs = provider.get();
    window = std::make_unique<TQuillMain>(std::move(provider));
    QDir().mkpath(outputFolder());
  }

  // The window is destroyed in the body, before the members, so its posted deletions can be
  // flushed while the picture files still exist.
  ~CreateBtnClickTest() override {
    window.reset();
    // Windows released with deleteLater go once the deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Four pictures of different shapes and colours in the four slots: wider
  // and taller than the box, one smaller than it, one square.
  QStringList loadFourPictures() {
    const QStringList paths{
        files.write("wide.jpg", 800, 600, Qt::red, Qt::blue),
        files.write("tall.jpg", 300, 900, Qt::green, Qt::yellow),
        files.write("small.jpg", 200, 100, Qt::magenta, Qt::cyan),
        files.write("square.jpg", 640, 640, Qt::darkBlue, Qt::darkGreen),
    };
    // Each slot is loaded and waited for in turn, so every slot holds its picture before the next
    // load starts and before any press. Slots count from 1, while the path list counts from 0.
    for (int slot = 1; slot <= 4; ++slot) {
      window->LoadSlotPicture(slot, paths[slot - 1]);
      EXPECT_TRUE(window->WaitForSlotLoads());
      EXPECT_FALSE(window->slotRecord(slot).source.empty()) << "slot " << slot;
    }
    return paths;
  }

  void setSettings(const Settings& settings) const {
    window->findChild<QSlider*>("TrackBar1")->setValue(settings.quality);
    window->findChild<QSlider*>("TrackBar2")->setValue(settings.margin);
    window->findChild<QSlider*>("TrackBar3")->setValue(settings.boxSize);
  }

  // What tavistry-sheet writes for the same pictures and settings.
  QByteArray sheetCommandOutput(const QStringList& pictures, const Settings& settings) const {
    // Runs the command-line path on the same pictures and settings with the default
    // CommandSetting. It writes to its own file so the window's output folder stays untouched, and
    // its messages are printed only if it fails.
    SheetOptions options;
    options.quality = settings.quality;
    options.margin = settings.margin;
    options.boxSize = settings.boxSize;
    options.output = files.path("command.jpg").toStdString();
    for (const QString& picture : pictures)
      options.pictures.push_back(picture.toStdString());
    std::ostringstream messages;
    EXPECT_EQ(RunSheetCommand(options, CommandSetting{}, messages), kExitSuccess) << messages.str();
    return ReadAll(files.path("command.jpg"));
  }

  // A separate subfolder, so the listing, which includes hidden and system files, shows only what
  // a save left behind, such as a stray temporary file.
  QString outputFolder() const { return files.path("out"); }
  QStringList outputFolderEntries() const {
    return QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  // The tests read the preview's and the dialogs' results as soon as this returns, so the whole
  // confirm, preview and save included, runs inside the click.
  void press() const { window->findChild<QPushButton*>("CreateBtn")->click(); }

  PictureFiles files;
  // Owned by the window through the provider passed to it.
  ScriptedDialogProvider* dialogs = nullptr;
  std::unique_ptr<TQuillMain> window;
};

class CreateBtnClickSettings : public CreateBtnClickTest,
                               public testing::WithParamInterface<Settings> {};

// One save dialog, no error, bytes identical to the command's output, a caption built from the
// saved byte count, and a preview equal to the saved bytes decoded again.
TEST_P(CreateBtnClickSettings, SaveWritesTheBytesPreviewedAndMeasured) {
  const QStringList pictures = loadFourPictures();
  setSettings(GetParam());
  const QString target = outputFolder() + QStringLiteral("/sheet.jpg");
  dialogs->saveAnswers.push_back(target);
  // Created before the press, so it is in place when the preview appears, and it answers it with
  // Save.
  const PreviewAnswer answer(PreviewPress::Save);

  press();

  ASSERT_TRUE(answer.shown);
  EXPECT_TRUE(answer.applicationModal);
  EXPECT_EQ(dialogs->saveRuns, 1);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("; ").toStdString();
  const QByteArray saved = ReadAll(target);
  ASSERT_FALSE(saved.isEmpty());
  EXPECT_EQ(saved, sheetCommandOutput(pictures, GetParam()));
  // For a 12345-byte file the caption must contain the count in parentheses, followed by the unit
  // text.
  EXPECT_EQ(answer.title, LocalSizeCaption(static_cast<std::uint64_t>(saved.size())));
  EXPECT_TRUE(answer.title.contains(QStringLiteral("(%1 ﾊﾞｲﾄ)").arg(saved.size())));
  // The preview shows the saved data decoded again, at its full size.
  const QImage decoded = ToOpaqueImage(DecodeJpegPreview(BytesOf(saved)));
  EXPECT_EQ(answer.pictureSize, decoded.size());
  // The conversion makes the comparison one of pixels, not of storage format.
  EXPECT_EQ(answer.picture.convertToFormat(decoded.format()), decoded);
  EXPECT_EQ(outputFolderEntries(), QStringList{"sheet.jpg"}) << "no temporary file left";
  // Released by deleteLater once control is back in the event loop.
  ASSERT_FALSE(answer.window.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(answer.window.isNull());
}

// The defaults, every slider at its low end, and high values. The name generator gives names such
// as Quality85Margin20Box480, which use only letters and digits as test names require.
INSTANTIATE_TEST_SUITE_P(Settings, CreateBtnClickSettings,
                         testing::Values(Settings{85, 20, 480}, Settings{0, 0, 120},
                                         Settings{100, 40, 600}),
                         [](const testing::TestParamInfo<Settings>& param) {
                           return "Quality" + std::to_string(param.param.quality) + "Margin" +
                                  std::to_string(param.param.margin) + "Box" +
                                  std::to_string(param.param.boxSize);
                         });

TEST_F(CreateBtnClickTest, ConfirmDuringLoadsWaitsWithTheWindowAliveThenUsesTheSlotsAsTheyEnd) {
  test::HeldLoads held;
  // The held decoder keeps all four loads pending, so the press comes while none has finished.
  window->slotLoads().setDecode(held.decode());
  const QStringList paths{
      files.write("wide.jpg", 800, 600, Qt::red, Qt::blue),
      files.write("tall.png", 300, 900, Qt::green, Qt::yellow),
      files.write("small.jpg", 200, 100, Qt::magenta, Qt::cyan),
      files.write("square.bmp", 640, 640, Qt::darkBlue, Qt::darkGreen),
  };
  for (int slot = 1; slot <= 4; ++slot)
    window->LoadSlotPicture(slot, paths[slot - 1]);
  const QString target = outputFolder() + QStringLiteral("/sheet.jpg");
  dialogs->saveAnswers.push_back(target);

  // Runs while the confirm waits for the loads: the window's events go on
  // under the wait cursor; slot 3 is cleared, slot 2 fails and the others
  // end in reverse order, the press still waiting.
  bool ranWhileWaiting = false;
  bool waitCursor = false;
  // A zero-delay timer fires only when the event loop turns, which happens inside the confirm's
  // wait. The load of slot 3 is never let through, so only the clear ends it.
  QTimer::singleShot(0, window.get(), [&] {
    ranWhileWaiting = true;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    waitCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    QTest::mouseClick(window->findChild<QPushButton*>("ClearBtn3"), Qt::LeftButton);
    held.fail(paths[1]);
    held.letThrough(paths[3]);
    held.letThrough(paths[0]);
  });
  const PreviewAnswer answer(PreviewPress::Save);
  press();

  EXPECT_TRUE(ranWhileWaiting);
  EXPECT_TRUE(waitCursor);
  ASSERT_TRUE(answer.shown);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("; ").toStdString();
  // Slot 2 failed and slot 3 was cleared, so only the first and fourth pictures remain. No slider
  // was moved, so the command runs at the defaults 85, 20 and 480.
  EXPECT_EQ(ReadAll(target), sheetCommandOutput({paths[0], paths[3]}, Settings{85, 20, 480}));
  // The wait cursor is gone once the confirm ends.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// At the default box of 480 each picture is scaled to fit, keeping its shape: 800 x 600 becomes
// 480 x 360 and 300 x 900 becomes 160 x 480. 200 x 100 is never enlarged. The sheet is as wide as
// the box, and four pictures have three gaps between them, so 1420 + 60 = 1480 high.
TEST_F(CreateBtnClickTest, PreviewShowsTheSheetSizeWithTheFittedPictures) {
  loadFourPictures();
  const PreviewAnswer answer(PreviewPress::Close);
  press();
  ASSERT_TRUE(answer.shown);
  // 480 x 360, 160 x 480, 200 x 100 and 480 x 480 with three margins of 20.
  EXPECT_EQ(answer.pictureSize, QSize(480, 360 + 480 + 100 + 480 + 3 * 20));
}

TEST_F(CreateBtnClickTest, AltPReachesTheConfirmButton) {
  // The window is shown and activated first so the key event reaches a focused window.
  window->show();
  window->activateWindow();
  QApplication::processEvents();
  auto* confirm = window->findChild<QPushButton*>("CreateBtn");
  ASSERT_FALSE(confirm->isDown());
  // A mnemonic presses the button visibly and clicks it a moment later, the
  // click being the button's own; that it arrives at this button is the point.
  QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
  // Checked right away, before the delayed click arrives.
  EXPECT_TRUE(confirm->isDown());
}

// The slots are decoded side by side unless TAVISTRY_THREADS says otherwise;
// either way the same bytes are saved, a slot whose file went bad since it
// was loaded left out and the slots after it drawn.
TEST_F(CreateBtnClickTest, ThreadsFromTheEnvironmentChangeNothingSaved) {
  loadFourPictures();
  // The file behind slot 2 is overwritten after loading, so that slot now fails to decode at save
  // time.
  ASSERT_FALSE(files.writeBytes(QStringLiteral("tall.jpg"), "no longer a picture").isEmpty());
  const bool wasSet = qEnvironmentVariableIsSet("TAVISTRY_THREADS");
  const QByteArray before = qgetenv("TAVISTRY_THREADS");
  std::map<QString, QByteArray> saved;
  // Includes an empty value and one that is not a number besides two thread counts. Each run saves
  // to its own file so every output can be compared.
  for (const char* threads : {"1", "", "4", "none"}) {
    SCOPED_TRACE(threads);
    qputenv("TAVISTRY_THREADS", threads);
    const QString target = outputFolder() + QStringLiteral("/sheet-%1.jpg").arg(threads);
    dialogs->saveAnswers.push_back(target);
    const PreviewAnswer answer(PreviewPress::Save);
    press();
    ASSERT_TRUE(answer.shown);
    // The planned size stays, with white at the bottom.
    EXPECT_EQ(answer.pictureSize, QSize(480, 360 + 480 + 100 + 480 + 3 * 20));
    saved[threads] = ReadAll(target);
  }
  // Restores the variable, or removes it if it was unset, so later tests see the environment as it
  // was.
  if (wasSet) {
    qputenv("TAVISTRY_THREADS", before);
  } else {
    qunsetenv("TAVISTRY_THREADS");
  }
  // The single-thread output is the reference that every other setting must match byte for byte.
  ASSERT_FALSE(saved["1"].isEmpty());
  for (const auto& [threads, bytes] : saved)
    EXPECT_EQ(bytes, saved["1"]) << threads.toStdString();
}

struct LeaveCase {
  const char* name;
  PreviewPress press;
  bool answerDialog;  // false: the save dialog, if run, is cancelled
  // How many times the save dialog should have run: 0 when the preview is closed, 1 when Save is
  // pressed and then cancelled.
  int saveRuns;
};

class CreateBtnClickLeave : public CreateBtnClickTest,
                            public testing::WithParamInterface<LeaveCase> {};

TEST_P(CreateBtnClickLeave, WritesNothing) {
  loadFourPictures();
  // For the closing cases an answer is still queued, so a save dialog run by mistake would write a
  // file and fail the empty-folder check.
  if (GetParam().answerDialog)
    dialogs->saveAnswers.push_back(outputFolder() + QStringLiteral("/sheet.jpg"));
  const PreviewAnswer answer(GetParam().press);

  press();

  EXPECT_TRUE(answer.shown);
  EXPECT_TRUE(answer.endedByPress);
  EXPECT_EQ(dialogs->saveRuns, GetParam().saveRuns);
  EXPECT_TRUE(dialogs->errors.isEmpty());
  EXPECT_TRUE(outputFolderEntries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CreateBtnClickLeave,
                         testing::Values(LeaveCase{"CloseButton", PreviewPress::Close, true, 0},
                                         LeaveCase{"AltC", PreviewPress::AltC, true, 0},
                                         LeaveCase{"CloseBox", PreviewPress::CloseBox, true, 0},
                                         LeaveCase{"SaveThenCancel", PreviewPress::Save, false, 1}),
                         [](const testing::TestParamInfo<LeaveCase>& param) {
                           return param.param.name;
                         });

// Permissions that bind root and file size limits are POSIX's; on Windows a
// read-only file is refused by the file writing's own tests.
#ifndef _WIN32
TEST_F(CreateBtnClickTest, SaveIntoAReadOnlyFolderShowsTheError) {
  loadFourPictures();
  const QString target = outputFolder() + QStringLiteral("/sheet.jpg");
  const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  // The folder is left readable and enterable but not writable.
  QFile::setPermissions(outputFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  dialogs->saveAnswers.push_back(target);
  const PreviewAnswer answer(PreviewPress::Save);
  {
    const PermissionsBindRoot bind;
    QFile probe(outputFolder() + QStringLiteral("/probe"));
    // If the probe can still write, permissions do not bind this user. Write access is given back
    // before skipping so the fixture can remove the folder.
    if (probe.open(QIODevice::WriteOnly)) {
      probe.remove();
      QFile::setPermissions(outputFolder(), writable);
      GTEST_SKIP() << "this user writes into read-only folders";
    }
    press();
  }
  // Restored after the press so the folder can be cleaned up. The error must carry the system's
  // text, with no file or temporary left.
  QFile::setPermissions(outputFolder(), writable);

  EXPECT_TRUE(answer.shown);
  EXPECT_EQ(dialogs->errors, QStringList{SaveFailureText(target, "Permission denied")});
  EXPECT_TRUE(outputFolderEntries().isEmpty());
}

TEST_F(CreateBtnClickTest, SaveOverAReadOnlyFileShowsWhyAndKeepsIt) {
  loadFourPictures();
  const QByteArray old("the user's earlier file");
  const QString target = files.writeBytes(QStringLiteral("out/sheet.jpg"), old);
  ASSERT_FALSE(target.isEmpty());
  // Read-only for owner and group; the save must refuse it with the window's own text rather than
  // a system message.
  QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  dialogs->saveAnswers.push_back(target);
  const PreviewAnswer answer(PreviewPress::Save);
  {
    const PermissionsBindRoot bind;
    // lowered() false means permission bits do not stop this user, so the refusal could not be
    // seen.
    if (!bind.lowered())
      GTEST_SKIP() << "permissions cannot be made to bind this user";
    press();
  }

  EXPECT_TRUE(answer.shown);
  EXPECT_EQ(dialogs->errors,
            QStringList{SaveFailureText(
                target, QStringLiteral("読み取り専用のファイルのため、上書きしませんでした。"))});
  // The earlier content survives and stays the only entry in the folder.
  EXPECT_EQ(ReadAll(target), old);
  EXPECT_EQ(outputFolderEntries(), QStringList{"sheet.jpg"});
}

TEST_F(CreateBtnClickTest, SaveCutShortShowsTheErrorAndKeepsTheOldFile) {
  loadFourPictures();
  const QString target = outputFolder() + QStringLiteral("/sheet.jpg");
  const QByteArray old("the user's earlier file");
  ASSERT_FALSE(files.writeBytes(QStringLiteral("out/sheet.jpg"), old).isEmpty());
  dialogs->saveAnswers.push_back(target);
  const PreviewAnswer answer(PreviewPress::Save);

  {
    // The limit holds only inside this block, so the checks below run without it. Exceeding it
    // makes the write fail with the system's too-large text.
    const FileSizeLimit limit(1000);  // far below any sheet's JPEG data
    press();
  }

  EXPECT_TRUE(answer.shown);
  EXPECT_EQ(dialogs->errors, QStringList{SaveFailureText(target, "File too large")});
  EXPECT_EQ(ReadAll(target), old);
  EXPECT_EQ(outputFolderEntries(), QStringList{"sheet.jpg"}) << "no temporary file left";
}
#endif  // _WIN32

TEST_F(CreateBtnClickTest, SaveIntoAVanishedFolderShowsTheError) {
  loadFourPictures();
  // The gone folder is never created, so the save fails with the system's missing-file text and
  // nothing is written.
  const QString target = files.path(QStringLiteral("gone/sheet.jpg"));
  dialogs->saveAnswers.push_back(target);
  const PreviewAnswer answer(PreviewPress::Save);

  press();

  EXPECT_TRUE(answer.shown);
  EXPECT_EQ(dialogs->errors, QStringList{SaveFailureText(target, "No such file or directory")});
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(CreateBtnClickTest, SlotWhoseFileWasDeletedLeavesNoGap) {
  const QStringList pictures = loadFourPictures();
  // Deleting slot 2's file after loading drops it from the sheet, so the layout holds three
  // pictures with two gaps: 360 + 100 + 480 + 40 = 980 high.
  ASSERT_TRUE(QFile::remove(pictures[1]));
  const QString target = outputFolder() + QStringLiteral("/sheet.jpg");
  dialogs->saveAnswers.push_back(target);
  const PreviewAnswer answer(PreviewPress::Save);

  press();

  ASSERT_TRUE(answer.shown);
  EXPECT_EQ(answer.pictureSize, QSize(480, 360 + 100 + 480 + 2 * 20));
  const Settings defaults{85, 20, 480};
  EXPECT_EQ(ReadAll(target), sheetCommandOutput({pictures[0], pictures[2], pictures[3]}, defaults));
}

// Each case leaves nothing to draw. The press must then show no preview, run no save dialog and
// report no error.
TEST_F(CreateBtnClickTest, NothingVisibleWithoutAPictureToDraw) {
  const QString empty = files.writeBytes(QStringLiteral("empty.bmp"), QByteArray());
  const QString deleted = files.write(QStringLiteral("deleted.jpg"), 64, 48);
  struct Case {
    const char* name;
    QStringList loaded;  // into slots 1, 2, ...
    bool deleteFiles;
  };
  for (const Case& c : {Case{"no slot loaded", {}, false},
                        Case{"every file deleted since loading", {deleted}, true},
                        Case{"only an empty picture", {empty, empty}, false}}) {
    SCOPED_TRACE(c.name);
    // Every slot is cleared first so one case's pictures do not carry into the next.
    for (int slot = 1; slot <= 4; ++slot)
      window->ClearSlot(slot);
    for (int slot = 1; slot <= c.loaded.size(); ++slot) {
      window->LoadSlotPicture(slot, c.loaded[slot - 1]);
      EXPECT_TRUE(window->WaitForSlotLoads());
      // Even the empty file counts as loaded, so the press itself has to find nothing drawable.
      ASSERT_FALSE(window->slotRecord(slot).source.empty()) << "slot " << slot;
    }
    if (c.deleteFiles) {
      for (const QString& path : c.loaded)
        QFile::remove(path);
    }
    const PreviewAnswer answer(PreviewPress::Save);

    press();

    QApplication::processEvents();  // fires the answer if nothing else did
    EXPECT_FALSE(answer.shown);
    EXPECT_EQ(dialogs->saveRuns, 0);
    EXPECT_TRUE(dialogs->errors.isEmpty());
  }
}

TEST_F(CreateBtnClickTest, NoWaitCursorWhileTheUserIsAskedNorAfterwards) {
  loadFourPictures();
  // A null answer cancels the save dialog, so only the cursor state is under test.
  dialogs->saveAnswers.push_back(std::nullopt);
  const PreviewAnswer answer(PreviewPress::Save);

  press();

  ASSERT_TRUE(answer.shown);
  EXPECT_FALSE(answer.waitCursor) << "the preview waits for the user";
  EXPECT_EQ(dialogs->saveRuns, 1);
  EXPECT_FALSE(dialogs->waitCursorSeen) << "the save dialog waits for the user";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CreateBtnClickTest, WindowHasTheKeyboardBackAfterThePreview) {
  loadFourPictures();
  window->show();
  // Both the Close and the Save route are tried. With no answer queued, the save dialog is
  // cancelled.
  for (const PreviewPress press_ : {PreviewPress::Close, PreviewPress::Save}) {
    // Focus is given back to the window before each round, so each round starts from an active
    // window.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const PreviewAnswer answer(press_);

    press();

    ASSERT_TRUE(answer.shown);
    // Activation arrives through events, so they are processed until the window is active again or
    // the wait gives up.
    EXPECT_TRUE(
        test::ProcessEventsUntil([&] { return QApplication::activeWindow() == window.get(); }));
  }
}

}  // namespace
}  // namespace tavistry
