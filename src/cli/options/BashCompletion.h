// The bash completion of tavistry-sheet, made from the option table and the
// table of picture formats, so that it never lists an option or an extension
// the program does not take. The build writes it out for the package.
#pragma once

#include <string>

namespace tavistry {

// A bash script that defines the completion of tavistry-sheet: options after
// "-", what each option's value may be (file names for -o and --files-from,
// jpeg and png for --format, nothing for numbers), and otherwise folders and
// the files whose extension (in any case) is a picture's.
std::string BashCompletionScript();

}  // namespace tavistry
