// The texts of the program's own error messages, in Japanese like the rest of
// the windows.
#pragma once

#include <QString>
#include <exception>

namespace tavistry {

// The error box text when memory runs out.
QString OutOfMemoryText();

// The error box text for error: OutOfMemoryText for std::bad_alloc, the
// error's own message (UTF-8) for anything else.
QString ErrorText(const std::exception& error);

// Refuses a save into folder, which does not exist.
QString MissingFolderText(const QString& folder);

}  // namespace tavistry
