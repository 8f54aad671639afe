// The picture open and save dialogs. Qt reads a filter's patterns from its last
// parenthesised part, split at spaces; the descriptions shown here carry their
// own semicolon lists, so each entry is the description followed by a
// space-separated pattern list that the dialog keeps out of sight.
#include "ui/dialogs/PictureFileDialogs.h"

#include <array>

#include "ui/dialogs/PictureFileDialog.h"

namespace tavistry {
namespace {

struct FilterEntry {
  const char* description;  // shown in the dialog's type list, exactly as written
  const char* patterns;     // what the entry lets through, case-insensitively
};

constexpr std::array kOpenFilters{
    FilterEntry{"すべてのファイル (*.png;*.bmp;*.jpg;*.jpeg)", "*.png *.bmp *.jpg *.jpeg"},
    FilterEntry{"PNG Format (*.png)", "*.png"},
    FilterEntry{"ビットマップ (*.bmp)", "*.bmp"},
    FilterEntry{"JPEG イメージファイル (*.jpg)", "*.jpg"},
    FilterEntry{"JPEG イメージファイル (*.jpeg)", "*.jpeg"},
};

constexpr std::array kSaveFilters{
    FilterEntry{"すべてのファイル (*.jpg)", "*.jpg"},
};

template <std::size_t N>
QStringList QtFilterList(const std::array<FilterEntry, N>& entries) {
  QStringList filters;
  for (const FilterEntry& entry : entries) {
    filters.append(QString::fromUtf8(entry.description) + QStringLiteral(" (") +
                   QString::fromUtf8(entry.patterns) + QLatin1Char(')'));
  }
  return filters;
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
  return QtFilterList(kOpenFilters);
}

QStringList PictureSaveFilters() {
  return QtFilterList(kSaveFilters);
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
