// Qt's file dialog keeps a few habits that do not suit a dialog reused for
// every run: it restores column and sidebar widths that any Qt program last
// left in the user's settings, its name completion list can outlive it, and
// it loses the list selection between runs. This class opens it at its own
// size, closes its popups with it and selects the remembered file again.
#include "ui/dialogs/PictureFileDialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <numeric>

#include "ui/dialogs/PicturePreview.h"
#include "ui/shared/ErrorTexts.h"
#include "ui/shared/ScreenPlacement.h"

namespace tavistry {
namespace {

// Room around a column's sample text, as the style draws cell padding.
constexpr int kColumnPadding = 16;
// The name column's width in characters: most camera and phone file names
// show whole; on a narrow screen it gives up room down to the shorter one.
constexpr int kNameCharacters = 28;
constexpr int kShortestNameCharacters = 12;

int SampleWidth(const QFontMetrics& metrics, const QString& sample) {
  return metrics.horizontalAdvance(sample) + kColumnPadding;
}

// Gives the detail list's columns widths that show a typical entry whole:
// name, size, type and date, each at least as wide as its header.
void SizeColumns(QTreeView& tree) {
  QHeaderView& header = *tree.header();
  const QFontMetrics metrics(tree.font());
  const QString samples[] = {
      QString(kNameCharacters, QLatin1Char('n')),
      QStringLiteral("999.99 KiB"),
      QStringLiteral("JPEG image file"),
      QLocale().toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59)), QLocale::ShortFormat),
  };
  const int columns = std::min<int>(header.count(), static_cast<int>(std::size(samples)));
  for (int column = 0; column < columns; ++column) {
    header.resizeSection(
        column, std::max(header.sectionSizeHint(column), SampleWidth(metrics, samples[column])));
  }
}

// The sidebar as wide as its widest place, the list taking the rest.
void SizeSidebar(QSplitter& splitter) {
  auto* sidebar = qobject_cast<QListView*>(splitter.widget(0));
  if (sidebar == nullptr || splitter.count() < 2)
    return;
  const int width = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                    sidebar->verticalScrollBar()->sizeHint().width();
  const QList<int> sizes = splitter.sizes();
  const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
  splitter.setSizes({width, std::max(0, total - width)});
}

}  // namespace

PictureFileDialog::PictureFileDialog(QWidget* parent) : QFileDialog(parent), preview_(nullptr) {
  // Qt's own dialog: only it takes the preview pane. Set before anything else
  // so the widgets exist.
  setOption(QFileDialog::DontUseNativeDialog, true);
  preview_ = new PicturePreview(this);
  // The dialog lays itself out in a grid: file list in row 1, name and type
  // fields in rows 2 and 3. The preview takes a column of its own on the right.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(preview_, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
  // The pane shows what Open would take: the file selected in the list. The
  // name field selects what is typed into it, so a folder typed there clears
  // the pane, as does a name that matches nothing.
  if (QAbstractItemView* list = fileList())
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PictureFileDialog::previewSelection);
  // The detail view, whatever another program left in the settings: it lists
  // each file's size and type.
  setViewMode(QFileDialog::Detail);
  // The type list is as wide as its longest entry, so no entry is cut.
  if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

std::optional<QString> PictureFileDialog::run() {
  if (exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty())
    return std::nullopt;
  remembered_ = chosen.front();
  return remembered_;
}

void PictureFileDialog::accept() {
  const QStringList chosen = requireExistingFolder_ ? selectedFiles() : QStringList();
  if (!chosen.isEmpty()) {
    const QFileInfo file(chosen.front());
    // A name that is a folder itself only opens that folder (Qt's own rule).
    const QString folder = file.absolutePath();
    if (!file.isDir() && !QFileInfo(folder).isDir()) {
      QMessageBox::warning(this, windowTitle(),
                           MissingFolderText(QDir::toNativeSeparators(folder)));
      return;
    }
  }
  QFileDialog::accept();
}

void PictureFileDialog::done(int result) {
  closePopups();
  // A decode still under way is of no use once the dialog is closed; the next
  // run asks again for what it selects.
  preview_->clear();
  QFileDialog::done(result);
}

void PictureFileDialog::showEvent(QShowEvent* event) {
  // Sized before the base class places the dialog over its parent, which
  // keeps it on the screen for the size it has then.
  if (!shownBefore_) {
    sizeForFirstShow();
    shownBefore_ = true;
  }
  QFileDialog::showEvent(event);
  selectRemembered();
}

void PictureFileDialog::sizeForFirstShow() {
  auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
  if (tree == nullptr || splitter == nullptr)
    return;
  SizeColumns(*tree);
  resize(sizeHint().expandedTo(size()));
  layout()->activate();
  SizeSidebar(*splitter);
  layout()->activate();
  // Wide enough that every column shows, as far as the screen allows; on a
  // narrow screen the name column gives up room first.
  QHeaderView& header = *tree->header();
  const int columnsWidth =
      header.length() + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
  QSize wanted(width() + std::max(0, columnsWidth - tree->width()), height());
  const QSize room = screen() == nullptr ? wanted : RoomOnScreen(*screen());
  if (wanted.width() > room.width()) {
    const int nameWidth = header.sectionSize(0);
    const int shortest =
        SampleWidth(tree->fontMetrics(), QString(kShortestNameCharacters, QLatin1Char('n')));
    const int narrowed = std::max(shortest, nameWidth - (wanted.width() - room.width()));
    header.resizeSection(0, narrowed);
    wanted.rwidth() -= nameWidth - narrowed;
  }
  resize(wanted.boundedTo(room));
}

void PictureFileDialog::selectRemembered() {
  if (remembered_.isEmpty())
    return;
  // Opens the file's folder and puts its name in the name field, whether or
  // not the file exists (a save may have failed).
  selectFile(remembered_);
  // selectFile only fills the name field; the list (both its views share one
  // selection) is told as well, and the preview asks for the file at once,
  // even when the list has yet to read the folder.
  QAbstractItemView* list = fileList();
  auto* model = list == nullptr ? nullptr : qobject_cast<QFileSystemModel*>(list->model());
  if (model != nullptr) {
    const QModelIndex index = model->index(remembered_);
    if (index.isValid())
      list->selectionModel()->setCurrentIndex(
          index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  preview_->showFile(remembered_);
}

QAbstractItemView* PictureFileDialog::fileList() const {
  return findChild<QAbstractItemView*>(QStringLiteral("listView"));
}

void PictureFileDialog::previewSelection() {
  QAbstractItemView* list = fileList();
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  if (rows.size() == 1)
    preview_->showFile(rows.front().data(QFileSystemModel::FilePathRole).toString());
  else
    preview_->clear();
}

void PictureFileDialog::closePopups() {
  // The name field's completion list is a window of its own; left open it
  // would stay over the main window and swallow the next click. Its prefix is
  // cleared too, or a folder that finishes loading later opens it again.
  for (QCompleter* completer : findChildren<QCompleter*>()) {
    completer->setCompletionPrefix(QString());
    if (QWidget* popup = completer->popup())
      popup->hide();
  }
}

}  // namespace tavistry
