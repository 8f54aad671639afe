// On Windows the console's output code page decides how printed bytes read;
// without a console, the process's ANSI code page does.
#include <windows.h>

#include "cli/output/LocaleCodeset.h"

namespace tavistry {

bool LocaleIsUtf8() {
  const UINT console = ::GetConsoleOutputCP();
  return console != 0 ? console == CP_UTF8 : ::GetACP() == CP_UTF8;
}

}  // namespace tavistry
