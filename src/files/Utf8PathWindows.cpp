// Windows names are UTF-16, converted from the program's UTF-8.
#include "files/Utf8Path.h"
#include "platform/WideText.h"

namespace tavistry {

std::filesystem::path Utf8Path(std::string_view text) {
  return PathFromUtf8(text);
}

}  // namespace tavistry
