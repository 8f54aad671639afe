// The texts of the program's own error messages, in Japanese like the rest of
// the windows.
#pragma once

#include <QString>

namespace tavistry {

// The error box text when memory runs out.
QString OutOfMemoryText();

// Refuses a save into folder, which does not exist.
QString MissingFolderText(const QString& folder);

}  // namespace tavistry
