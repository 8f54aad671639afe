// The picture dialogs as the window runs them (QtDialogProvider), answered by
// typing into them: each run starts where the last one ended, the save dialog
// adds its suffix and refuses a folder that does not exist, no popup outlives
// its dialog, and the dialogs open large enough to show what they list.
#include "ui/dialogs/PictureFileDialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <vector>

#include "../../QtTestPrinters.h"
#include "GatedDecode.h"
#include "ModalAnswer.h"
#include "UiFixtures.h"
#include "ui/dialogs/PictureFileDialogs.h"
#include "ui/dialogs/PicturePreview.h"
#include "ui/dialogs/QtDialogProvider.h"
#include "ui/shared/ErrorTexts.h"

namespace tavistry {
namespace {

using test::ModalGuard;
using test::OnNextModal;
using test::PictureFiles;
using test::ProcessEventsUntil;

template <typename T>
T& Part(const QWidget& dialog, const char* name) {
  auto* part = dialog.findChild<T*>(QString::fromLatin1(name));
  if (part == nullptr)
    throw std::logic_error(std::string("dialog part missing: ") + name);
  return *part;
}

QLineEdit& NameField(const QWidget& dialog) {
  return Part<QLineEdit>(dialog, "fileNameEdit");
}

// Keys reach the dialog as the window system delivers them: to its window,
// which hands them to the focused widget or to an open popup.
void ActivateNameField(QWidget& dialog) {
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  NameField(dialog).setFocus();
}

// Types text (plain ASCII) into whatever has the dialog's focus.
void Type(QWidget& dialog, const QString& text) {
  for (const QChar c : text)
    QTest::keyClick(dialog.windowHandle(), c.toLatin1());
}

// Replaces the name field's text by typing, as a user does.
void TypeName(QWidget& dialog, const QString& text) {
  ActivateNameField(dialog);
  QTest::keyClick(dialog.windowHandle(), Qt::Key_A, Qt::ControlModifier);
  Type(dialog, text);
}

void PressEnter(QWidget& dialog) {
  QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
}

QWidget* CompletionList(const QWidget& dialog) {
  const auto* completer = dialog.findChild<QCompleter*>();
  return completer == nullptr ? nullptr : completer->popup();
}

// What a dialog shows when it opens.
struct Opened {
  QString folder;
  QString name;
  QString filter;
  QString current;  // the list's current entry
  QString previewed;

  // Once the preview has decoded what it was asked for.
  static Opened Of(const PictureFileDialog& dialog) {
    ProcessEventsUntil(
        [&] { return dialog.preview().showing() != PicturePreview::Showing::Loading; });
    const auto& list = Part<QListView>(dialog, "listView");
    const auto* model = qobject_cast<const QFileSystemModel*>(list.model());
    return Opened{dialog.directory().absolutePath(), NameField(dialog).text(),
                  dialog.selectedNameFilter(),
                  model == nullptr ? QString() : model->filePath(list.currentIndex()),
                  dialog.preview().shownPath()};
  }
};

class PictureFileDialogRun : public ::testing::Test {
 protected:
  ~PictureFileDialogRun() override { EXPECT_FALSE(guard.fired()) << "a dialog was left open"; }

  // Runs act on the dialog that opens next, which must be a PictureFileDialog.
  static void OnDialog(std::function<void(PictureFileDialog&)> act) {
    OnNextModal([act = std::move(act)](QWidget& modal) {
      auto* dialog = qobject_cast<PictureFileDialog*>(&modal);
      ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
      act(*dialog);
    });
  }

  PictureFiles files;
  QWidget window;
  QtDialogProvider dialogs{&window};
  ModalGuard guard;
};

TEST_F(PictureFileDialogRun, OpenDialogStartsWithTheFileFolderAndFilterChosenLast) {
  files.write("other.jpg", 40, 30);
  const QString chosen = files.write("chosen.png", 40, 30);
  bool listShownBeforeEnter = false;
  OnDialog([&](PictureFileDialog& dialog) {
    // The PNG entry, picked from the type list with the keyboard.
    QTest::keyClick(&Part<QComboBox>(dialog, "fileTypeCombo"), Qt::Key_Down);
    // Enter while the name's completion list shows, as a user typing fast does.
    TypeName(dialog, chosen.chopped(4));
    listShownBeforeEnter = ProcessEventsUntil([&] { return CompletionList(dialog)->isVisible(); });
    Type(dialog, QStringLiteral(".png"));
    PressEnter(dialog);
  });
  EXPECT_EQ(dialogs.openPicture(), chosen);
  EXPECT_TRUE(listShownBeforeEnter);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a popup outlived its dialog";

  Opened opened;
  OnDialog([&](PictureFileDialog& dialog) {
    opened = Opened::Of(dialog);
    dialog.reject();
  });
  EXPECT_EQ(dialogs.openPicture(), std::nullopt);
  EXPECT_EQ(opened.folder, QFileInfo(chosen).absolutePath());
  EXPECT_EQ(opened.name, QStringLiteral("chosen.png"));
  EXPECT_EQ(opened.filter, QStringLiteral("PNG Format (*.png)"));
  EXPECT_EQ(opened.current, chosen) << "the remembered file is selected in the list";
  EXPECT_EQ(opened.previewed, chosen);
}

// Whether the preview comes to show the picture of path.
bool PreviewShows(const PictureFileDialog& dialog, const QString& path) {
  return ProcessEventsUntil([&] {
    return dialog.preview().showing() == PicturePreview::Showing::Picture &&
           dialog.preview().shownPath() == path;
  });
}

TEST_F(PictureFileDialogRun, OpenDialogOpensBeforeThePreviewIsDecoded) {
  const QString big = files.write("big.png", 40, 30);
  test::GatedDecode gate;
  PictureFileDialog* opened = nullptr;
  OnDialog([&](PictureFileDialog& dialog) {
    opened = &dialog;
    dialog.preview().decoder().setDecode(gate.decode());
    TypeName(dialog, big);
    PressEnter(dialog);
  });
  ASSERT_EQ(dialogs.openPicture(), big);

  // Looked at on the first turn of the dialog's own event loop: had opening
  // waited for the decode, the picture (or the gate's failure) would show.
  PicturePreview::Showing onOpening{};
  bool decodedLater = false;
  OnDialog([&](PictureFileDialog& dialog) {
    onOpening = dialog.preview().showing();
    gate.letThrough(big);
    decodedLater = PreviewShows(dialog, big);
    dialog.reject();
  });
  EXPECT_EQ(dialogs.openPicture(), std::nullopt);
  EXPECT_EQ(onOpening, PicturePreview::Showing::Loading);
  EXPECT_TRUE(decodedLater);
  EXPECT_TRUE(ProcessEventsUntil([&] { return opened->preview().decoder().running() == 0; }));
}

TEST_F(PictureFileDialogRun, PreviewFollowsWhatTheNameFieldSelects) {
  const QString chosen = files.write("chosen.png", 40, 30);
  ASSERT_TRUE(QDir(files.path("")).mkdir(QStringLiteral("sub")));
  bool typedShown = false;
  OnDialog([&](PictureFileDialog& dialog) {
    TypeName(dialog, chosen);
    typedShown = PreviewShows(dialog, chosen);
    PressEnter(dialog);
  });
  ASSERT_EQ(dialogs.openPicture(), chosen);
  EXPECT_TRUE(typedShown) << "a name typed in full selects its file";

  bool shownAtOpening = false;
  PicturePreview::Showing folderTyped{}, folderEntered{};
  OnDialog([&](PictureFileDialog& dialog) {
    shownAtOpening = PreviewShows(dialog, chosen);
    TypeName(dialog, files.path("sub/"));
    folderTyped = dialog.preview().showing();
    PressEnter(dialog);
    folderEntered = dialog.preview().showing();
    dialog.reject();
  });
  EXPECT_EQ(dialogs.openPicture(), std::nullopt);
  EXPECT_TRUE(shownAtOpening);
  EXPECT_EQ(folderTyped, PicturePreview::Showing::Nothing);
  EXPECT_EQ(folderEntered, PicturePreview::Showing::Nothing);
}

TEST_F(PictureFileDialogRun, SaveDialogRefusesAMissingFolderAndAddsTheSuffix) {
  const QString missingFolder = files.path("missing");
  QString refusal;
  bool openAfterRefusal = false;
  OnDialog([&](PictureFileDialog& dialog) {
    TypeName(dialog, missingFolder + QStringLiteral("/sheet"));
    OnNextModal([&](QWidget& modal) {
      if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        refusal = box->text();
        box->accept();
      }
    });
    PressEnter(dialog);
    openAfterRefusal = dialog.isVisible();
    TypeName(dialog, files.path("sheet"));
    PressEnter(dialog);
  });
  EXPECT_EQ(dialogs.savePicture(), files.path("sheet.jpg"));
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(refusal, MissingFolderText(QDir::toNativeSeparators(missingFolder)));
  EXPECT_FALSE(QFileInfo::exists(missingFolder));

  // Nothing was written, so the remembered name is proposed but not listed.
  Opened opened;
  OnDialog([&](PictureFileDialog& dialog) {
    opened = Opened::Of(dialog);
    dialog.reject();
  });
  EXPECT_EQ(dialogs.savePicture(), std::nullopt);
  EXPECT_EQ(opened.folder, QFileInfo(files.path("sheet.jpg")).absolutePath());
  EXPECT_EQ(opened.name, QStringLiteral("sheet.jpg"));
}

TEST_F(PictureFileDialogRun, DialogsOpenLargeEnoughForTheirFiltersAndColumns) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save dialog" : "open dialog");
    OnDialog([&](PictureFileDialog& dialog) {
      const auto& types = Part<QComboBox>(dialog, "fileTypeCombo");
      for (int i = 0; i < types.count(); ++i) {
        EXPECT_GE(types.width(), types.fontMetrics().horizontalAdvance(types.itemText(i)))
            << "cut: " << types.itemText(i).toStdString();
      }
      const auto& tree = Part<QTreeView>(dialog, "treeView");
      EXPECT_TRUE(tree.isVisible()) << "the detail view lists size and type";
      EXPECT_LE(tree.header()->length(), tree.viewport()->width()) << "every column shows";
      const QHeaderView& header = *tree.header();
      for (int column = 0; column < header.count(); ++column)
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << column;
      const auto& sidebar = Part<QListView>(dialog, "sidebar");
      EXPECT_GE(sidebar.viewport()->width(), sidebar.sizeHintForColumn(0));
      EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
      dialog.reject();
    });
    EXPECT_EQ(save ? dialogs.savePicture() : dialogs.openPicture(), std::nullopt);
  }
}

// Each way a dialog or question of the window ends, and what the run returns.
struct DialogEnding {
  const char* name;
  std::function<void()> run;
};

TEST_F(PictureFileDialogRun, WindowHasTheKeyboardBackAfterEveryDialogAndQuestion) {
  const std::vector<DialogEnding> endings{
      {"open dialog cancelled",
       [this] {
         OnDialog([](PictureFileDialog& dialog) { dialog.reject(); });
         EXPECT_EQ(dialogs.openPicture(), std::nullopt);
       }},
      {"overwrite question answered yes",
       [this] {
         const QString existing = files.write("existing.jpg", 10, 10);
         bool asked = false;
         OnDialog([&](PictureFileDialog& dialog) {
           TypeName(dialog, existing);
           OnNextModal([&](QWidget& modal) {
             if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
               asked = true;
               box->button(QMessageBox::Yes)->click();
             }
           });
           PressEnter(dialog);
         });
         EXPECT_EQ(dialogs.savePicture(), existing);
         EXPECT_TRUE(asked);
       }},
      {"error box closed",
       [this] {
         OnNextModal([](QWidget& modal) {
           if (auto* box = qobject_cast<QDialog*>(&modal))
             box->accept();
         });
         dialogs.showError(QStringLiteral("error"));
       }},
  };
  window.show();
  for (const DialogEnding& ending : endings) {
    SCOPED_TRACE(ending.name);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ending.run();
    EXPECT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &window; }))
        << "active: "
        << (QApplication::activeWindow() == nullptr
                ? "none"
                : QApplication::activeWindow()->metaObject()->className());
  }
}

}  // namespace
}  // namespace tavistry
