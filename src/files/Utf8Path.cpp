// POSIX names are bytes, taken as they are.
#include "files/Utf8Path.h"

namespace tavistry {

std::filesystem::path Utf8Path(std::string_view text) {
  return std::filesystem::path(text);
}

}  // namespace tavistry
