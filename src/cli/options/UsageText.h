// The help text of tavistry-sheet: every option, the forms a value may take
// and every exit status.
#pragma once

#include <string>

namespace tavistry {

// The text printed for --help, and on standard error when no argument is given.
std::string UsageText();

}  // namespace tavistry
