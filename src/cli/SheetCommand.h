// Running tavistry-sheet once the command line is parsed: record, plan, draw,
// encode and write, with one message line per failure and the exit code.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "cli/CommandLine.h"

namespace tavistry {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a picture or the output failed; nothing written
inline constexpr int kExitTooTall = 2;  // the sheet would not fit in a JPEG file

// Builds the sheet of options.pictures and writes it as options.outputKind
// says; JPEG data to standard output goes to file descriptor 1. Messages go to
// messages, each line starting "tavistry-sheet: "; on success one line gives
// the sheet's size, the byte count and the kilobyte figure (grouped with
// thousandsSeparator). Returns the exit code.
int RunSheetCommand(const SheetOptions& options, const std::string& thousandsSeparator,
                    std::ostream& messages);

}  // namespace tavistry
