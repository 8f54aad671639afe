// Running tavistry-sheet once the command line is parsed: record, plan, draw,
// encode and write, with one message line per failure and the exit code.
#pragma once

#include <ostream>
#include <string>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"

namespace tavistry {

// Checks the output name, builds the sheet of options.pictures and writes it
// in options.format, at the highest quality within options.maxBytes when that
// is set; data for standard output goes to file descriptor 1. Messages go to
// messages, each line starting "tavistry-sheet: "; on success, unless
// options.quiet, one line gives the sheet's size, the byte count, the kilobyte
// figure (grouped with thousandsSeparator) and the JPEG quality. Returns the
// exit status (ExitStatus.h).
int RunSheetCommand(const SheetOptions& options, const std::string& thousandsSeparator,
                    std::ostream& messages);

}  // namespace tavistry
