// Extracting and normalising a file name's extension.
#include "imaging/io/FileExtension.h"

namespace tavistry {

std::string ExtensionOf(std::string_view path) {
  // Searching for "." and "/" together finds whichever comes last: "photo.JPG" gives "JPG", while
  // "dir.v2/photo" stops at "/" and gives empty.
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string_view::npos || path[dot] != '.')
    return {};
  return std::string(path.substr(dot + 1));
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace tavistry
