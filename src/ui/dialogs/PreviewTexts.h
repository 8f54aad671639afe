// What the dialogs' preview pane says in words: the picture's size, that a
// picture is on its way, and why a file cannot be shown, each one short line
// in Japanese like the rest of the windows.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>

namespace tavistry {

// "width x height" of the previewed picture's full size.
QString PreviewSizeText(std::int32_t width, std::int32_t height);

// Shown while the picture is being decoded.
QString PreviewLoadingText();

// Why the file could not be shown, from what its load threw: "プレビューできません"
// followed by a short reason in parentheses where the failure's kind gives
// one (cannot be read, a type not handled, damaged ...), alone otherwise.
QString PreviewFailureText(const std::exception& error);

}  // namespace tavistry
