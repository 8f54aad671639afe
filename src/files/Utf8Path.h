// Names are UTF-8 throughout the program. std::filesystem::path reads a plain
// std::string in the system's own narrow encoding, which on Windows is a code
// page and never UTF-8 (under Wine the manifest's UTF-8 code page does not
// take): every path the standard library looks at is made here.
#pragma once

#include <filesystem>
#include <string_view>

namespace tavistry {

// The path whose UTF-8 spelling is text. On Windows, bytes that are no valid
// UTF-8 become U+FFFD, so such a name fails as a missing file would.
std::filesystem::path Utf8Path(std::string_view text);

}  // namespace tavistry
