// How tavistry-sheet shows a name (a file name, an argument) in its messages,
// so that a name holding a newline or a terminal's escape codes can neither
// break the one line a message takes nor steer the terminal.
#pragma once

#include <string>
#include <string_view>

namespace tavistry {

// name itself when it holds no control character; otherwise name quoted for
// the shell, as ls shows it: printable runs in single quotes, control
// characters as $'\n' (C escapes) or $'\033' (octal bytes), so that the text
// pasted into a shell names the same file. Control characters are C0, DEL, C1
// (U+0080 to U+009F) and the bytes of anything that is not valid UTF-8.
std::string ShownName(std::string_view name);

}  // namespace tavistry
