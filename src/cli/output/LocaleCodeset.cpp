// The codeset of the locale set at start (setlocale(LC_ALL, "")).
#include "cli/output/LocaleCodeset.h"

#include <langinfo.h>

#include <string_view>

namespace tavistry {

bool LocaleIsUtf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && std::string_view(codeset) == "UTF-8";
}

}  // namespace tavistry
