// What the dialogs' preview pane says in words, each one short line in the
// windows' language: in place of the picture, that it is
// on its way or cannot be shown; below it, its size or why it cannot be shown.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>

namespace tavistry {

// "width x height" of the previewed picture's full size.
QString PreviewSizeText(std::int32_t width, std::int32_t height);

// In place of the picture while it is being decoded.
QString PreviewLoadingText();

// In place of a picture that cannot be shown.
QString PreviewCannotShowText();

// Why the file's picture cannot be shown, from what its load threw: a short
// reason (cannot be read, a type not handled, damaged ...) where the
// failure's kind gives one a user can act on, else empty.
QString PreviewFailureReason(const std::exception& error);

}  // namespace tavistry
