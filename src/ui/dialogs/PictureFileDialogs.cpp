// The picture open and save dialogs. Qt reads a filter's patterns from its last
// parenthesised part, split at spaces; the descriptions shown here carry their
// own semicolon lists, so each entry is the description followed by a
// space-separated pattern list that the dialog keeps out of sight. The open
// dialog's types are the table of formats' ones with pixels, named and ordered
// here.
#include "ui/dialogs/PictureFileDialogs.h"

#include <QCoreApplication>
#include <string_view>

#include "imaging/decode/PictureFormats.h"
#include "ui/dialogs/PictureFileDialog.h"

namespace tavistry {
namespace {

// The name of the open dialog's first entry, which lets every type through,
// and of the save dialog's one entry.
constexpr char kAllFiles[] = QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "すべてのファイル");

// The open dialog's types after its first entry, in the order it has always
// shown them (PNG first), and the name each is listed by. Every format of the
// table with pixels has its line here.
struct OpenDialogType {
  PictureFormat format;
  const char* name;
};
constexpr OpenDialogType kOpenDialogTypes[] = {
    {PictureFormat::Png, QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "PNG Format")},
    {PictureFormat::Bmp, QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "ビットマップ")},
    {PictureFormat::Jpeg,
     QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "JPEG イメージファイル")},
    {PictureFormat::WebP,
     QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "WebP イメージファイル")},
    {PictureFormat::Heif,
     QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "HEIF イメージファイル")},
    {PictureFormat::Avif,
     QT_TRANSLATE_NOOP("tavistry::PictureFileDialogs", "AVIF イメージファイル")},
};

// One filter of Qt's: the description shown, the name followed by the patterns
// in parentheses as a semicolon list, then the patterns Qt matches by,
// case-insensitively.
QString QtFilter(const char* name, const QStringList& patterns) {
  return QCoreApplication::translate("tavistry::PictureFileDialogs", name) + QStringLiteral(" (") +
         patterns.join(QLatin1Char(';')) + QStringLiteral(") (") + patterns.join(QLatin1Char(' ')) +
         QLatin1Char(')');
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
  for (const OpenDialogType& type : kOpenDialogTypes) {
    const PictureFormatEntry* format = FormatEntryOf(type.format);
    if (format == nullptr || !format->hasPixels)
      continue;
    for (const std::string_view extension : format->extensions) {
      if (extension.empty())
        continue;
      const QString pattern = QStringLiteral("*.") + QString::fromUtf8(extension);
      everyPattern.append(pattern);
      typeFilters.append(QtFilter(type.name, {pattern}));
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
