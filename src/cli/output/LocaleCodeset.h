// Whether the text tavistry-sheet prints is read as UTF-8, so that messages
// may use characters beyond ASCII (the × of the summary).
#pragma once

namespace tavistry {

// POSIX: the locale's codeset is UTF-8. Windows: the console shows UTF-8, or
// the process's code page is UTF-8.
bool LocaleIsUtf8();

}  // namespace tavistry
