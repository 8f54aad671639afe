// Running tavistry-sheet once the command line is parsed: record, plan, draw,
// encode and write, with one message line per failure and the exit code.
#pragma once

#include <ostream>

#include "cli/ExitStatus.h"
#include "cli/options/CommandLine.h"
#include "cli/output/SummaryLine.h"
#include "files/TemporaryFileListener.h"

namespace tavistry {

// What the front end found about the process the command runs in.
struct CommandSetting {
  SummaryStyle style;                               // of the summary line
  bool messagesToTerminal = false;                  // the messages stream is a terminal
  TemporaryFileListener* temporaryFiles = nullptr;  // told of the output's temporary file
};

// Checks the output, builds the sheet of options.pictures (the lists already
// added) and writes it in options.format, at the highest quality within
// options.maxBytes when that is set. Messages go to messages, each line
// starting "tavistry-sheet: ", names shown by ShownName; progress too, as
// options.progress and the setting say. On success, unless options.quiet, one
// line gives the sheet's size, the byte count, the kilobyte figure and the
// JPEG quality; with options.porcelain the PorcelainLine goes to standard
// output. An output that exists under options.noClobber is skipped with a
// note, and that is a success. Returns the exit status (ExitStatus.h).
int RunSheetCommand(const SheetOptions& options, const CommandSetting& setting,
                    std::ostream& messages);

}  // namespace tavistry
