// The extension of a file name, which alone decides how a picture file is read.
#pragma once

#include <string>
#include <string_view>

namespace tavistry {

// The text after the last "." of path, or empty when there is no dot or a "/"
// follows the last one. The dot is not part of it; the case is kept.
std::string ExtensionOf(std::string_view path);

// The text with ASCII letters lower-cased; other bytes (UTF-8 included) stay.
std::string AsciiLowerCase(std::string_view text);

}  // namespace tavistry
