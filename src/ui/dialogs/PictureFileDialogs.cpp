// The picture open and save dialogs. Qt reads a filter's patterns from its last
// parenthesised part, split at spaces; the descriptions shown here carry their
// own semicolon lists, so each entry is the description followed by a
// space-separated pattern list that the dialog keeps out of sight. The open
// dialog's types come from the table of formats.
#include "ui/dialogs/PictureFileDialogs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "imaging/decode/PictureFormats.h"
#include "ui/dialogs/PictureFileDialog.h"

namespace tavistry {
namespace {

// The name of the open dialog's first entry, which lets every type through,
// and of the save dialog's one entry.
constexpr char kAllFiles[] = "すべてのファイル";

// One filter of Qt's: the description shown, the name followed by the patterns
// in parentheses as a semicolon list, then the patterns Qt matches by,
// case-insensitively.
QString QtFilter(const char* name, const QStringList& patterns) {
  return QString::fromUtf8(name) + QStringLiteral(" (") + patterns.join(QLatin1Char(';')) +
         QStringLiteral(") (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The formats with pixels, in the order the open dialog lists them.
std::vector<const PictureFormatEntry*> OpenDialogFormats() {
  std::vector<const PictureFormatEntry*> formats;
  for (const PictureFormatEntry& entry : PictureFormats()) {
    if (entry.hasPixels)
      formats.push_back(&entry);
  }
  std::stable_sort(formats.begin(), formats.end(), [](const auto* a, const auto* b) {
    return a->openDialogPlace < b->openDialogPlace;
  });
  return formats;
}

void SetUpCommonOptions(PictureFileDialog& dialog, const QStringList& filters) {
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(true);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.front());
}

}  // namespace

QStringList PictureOpenFilters() {
  QStringList everyPattern;
  QStringList typeFilters;
  for (const PictureFormatEntry* format : OpenDialogFormats()) {
    for (const std::string_view extension : format->extensions) {
      if (extension.empty())
        continue;
      const QString pattern = QStringLiteral("*.") + QString::fromUtf8(extension);
      everyPattern.append(pattern);
      typeFilters.append(QtFilter(format->openDialogName, {pattern}));
    }
  }
  return QStringList{QtFilter(kAllFiles, everyPattern)} + typeFilters;
}

QStringList PictureSaveFilters() {
  return {QtFilter(kAllFiles, {QStringLiteral("*.jpg")})};
}

void SetUpPictureOpenDialog(PictureFileDialog& dialog) {
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  SetUpCommonOptions(dialog, PictureOpenFilters());
}

void SetUpPictureSaveDialog(PictureFileDialog& dialog) {
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("jpg"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setRequireExistingFolder(true);
  SetUpCommonOptions(dialog, PictureSaveFilters());
}

}  // namespace tavistry
