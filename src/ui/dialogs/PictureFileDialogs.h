// Set-up of the picture open and save dialogs: their filters and options.
#pragma once

#include <QStringList>

namespace tavistry {

class PictureFileDialog;

// The open dialog's filter entries as the combo box lists them; the first is
// selected at start.
QStringList PictureOpenFilters();
// The save dialog's single filter entry.
QStringList PictureSaveFilters();

// Makes dialog the picture open dialog: resizable, existing files only, the
// filters above with the first selected, no title, folder or default suffix
// of its own.
void SetUpPictureOpenDialog(PictureFileDialog& dialog);

// Makes dialog the picture save dialog: the save filter, default suffix "jpg",
// a prompt before overwriting, an existing folder required, resizable.
void SetUpPictureSaveDialog(PictureFileDialog& dialog);

}  // namespace tavistry
