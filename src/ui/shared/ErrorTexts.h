// The texts of the program's own error messages and of the core's failures, in
// the window's language, so every window words them alike.
#pragma once

#include <QString>
#include <exception>

#include "imaging/ImagingError.h"

namespace tavistry {

// The error box text when memory runs out.
QString OutOfMemoryText();

// A picture's failure, worded from its kind and facts: "ファイル %s は開けません",
// "JPEG エラー #%d", a PNG reader's own check and so on.
QString FailureText(const ImagingFault& fault);

// The error box text for error: OutOfMemoryText for std::bad_alloc,
// FailureText for an ImagingError, the error's own message (UTF-8) for
// anything else.
QString ErrorText(const std::exception& error);

// Refuses a save into folder, which does not exist.
QString MissingFolderText(const QString& folder);

}  // namespace tavistry
