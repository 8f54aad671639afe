// Set-up of the picture open and save dialogs: their filters, options and the
// preview pane that shows the picture under the cursor through our decoders.
#pragma once

#include <QStringList>

class QFileDialog;

namespace tavistry {

// The open dialog's filter entries as the combo box lists them; the first is
// selected at start.
QStringList PictureOpenFilters();
// The save dialog's single filter entry.
QStringList PictureSaveFilters();

// Makes dialog the picture open dialog: Qt's own (so a preview pane fits),
// resizable, existing files only, the filters above with the first selected,
// no title, folder or default suffix of its own.
void SetUpPictureOpenDialog(QFileDialog& dialog);

// Makes dialog the picture save dialog: the save filter, default suffix "jpg",
// a prompt before overwriting, resizable, with a preview pane.
void SetUpPictureSaveDialog(QFileDialog& dialog);

}  // namespace tavistry
