// The picture dialogs: filter entries exactly as listed with the first
// selected, the save dialog's suffix and overwrite prompt, and a preview pane
// in each (tested in PicturePreviewTest.cpp).
#include "ui/dialogs/PictureFileDialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>

#include "../../QtTestPrinters.h"
#include "ui/dialogs/PictureFileDialog.h"
#include "ui/dialogs/PicturePreview.h"

namespace tavistry {
namespace {

// Reads the entries from the file-type combo box of the dialog's own widgets, so the checks see
// the list as the user sees it rather than the filters handed in. The combo exists because the
// open test confirms the non-native dialog. With no combo an empty list comes back, so the
// equality fails instead of dereferencing null.
QStringList ShownFilterEntries(const QFileDialog& dialog) {
  QStringList shown;
  const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (combo == nullptr)
    return shown;
  for (int i = 0; i < combo->count(); ++i)
    shown.append(combo->itemText(i));
  return shown;
}

TEST(PictureFileDialogs, OpenDialogListsEveryTypeWithTheFirstSelected) {
  PictureFileDialog dialog;
  SetUpPictureOpenDialog(dialog);
  // Ten entries in this exact order: the all-types entry first, then one entry per extension, with
  // jpg and jpeg kept apart and heic, heif and hif each listed on their own.
  const QStringList expected{
      QString::fromUtf8(
          "すべてのファイル (*.png;*.bmp;*.jpg;*.jpeg;*.webp;*.heic;*.heif;*.hif;*.avif)"),
      QStringLiteral("PNG Format (*.png)"),
      QString::fromUtf8("ビットマップ (*.bmp)"),
      QString::fromUtf8("JPEG イメージファイル (*.jpg)"),
      QString::fromUtf8("JPEG イメージファイル (*.jpeg)"),
      QString::fromUtf8("WebP イメージファイル (*.webp)"),
      QString::fromUtf8("HEIF イメージファイル (*.heic)"),
      QString::fromUtf8("HEIF イメージファイル (*.heif)"),
      QString::fromUtf8("HEIF イメージファイル (*.hif)"),
      QString::fromUtf8("AVIF イメージファイル (*.avif)"),
  };
  EXPECT_EQ(ShownFilterEntries(dialog), expected);
  // The first entry must start out selected, so on opening every supported picture is listed.
  EXPECT_EQ(dialog.selectedNameFilter(), expected.front());
  // The open side wants an existing file, adds no suffix and, unlike the save dialog, does not
  // require an existing folder.
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
  EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(dialog.isSizeGripEnabled());
  // Searched among all descendants, so this holds wherever the pane sits in the layout.
  EXPECT_NE(dialog.findChild<PicturePreview*>(), nullptr);
  EXPECT_FALSE(dialog.requiresExistingFolder());
}

TEST(PictureFileDialogs, OpenDialogFirstEntryLetsEveryPictureKindThrough) {
  PictureFileDialog dialog;
  SetUpPictureOpenDialog(dialog);
  // Qt matches a filter by the patterns of its last parenthesised part.
  EXPECT_TRUE(PictureOpenFilters().front().endsWith(
      QStringLiteral("(*.png *.bmp *.jpg *.jpeg *.webp *.heic *.heif *.hif *.avif)")));
}

TEST(PictureFileDialogs, SaveDialogAddsJpgAndAsksBeforeOverwriting) {
  PictureFileDialog dialog;
  SetUpPictureSaveDialog(dialog);
  // Saving offers only the single jpg entry. The default suffix appends jpg to a name typed
  // without one.
  EXPECT_EQ(ShownFilterEntries(dialog), QStringList{QString::fromUtf8("すべてのファイル (*.jpg)")});
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("jpg"));
  // Leaving DontConfirmOverwrite unset keeps Qt's own prompt before an existing file is replaced.
  EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_TRUE(dialog.requiresExistingFolder());
  EXPECT_TRUE(dialog.isSizeGripEnabled());
  EXPECT_NE(dialog.findChild<PicturePreview*>(), nullptr);
}

}  // namespace
}  // namespace tavistry
