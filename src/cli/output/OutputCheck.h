// The checks on the output: before any picture is read, an output that is one
// of the pictures and an existing output under --no-clobber; once the sheet is
// planned, its height against what the output format can hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/options/CommandLine.h"

namespace tavistry {

struct OutputRefusal {
  int exitCode = 0;
  std::string message;  // without the program name
};

// Why the output must not be written, if it must not: it is the same file as
// one of the pictures (same device and inode, so other spellings, hard links
// and symbolic links count too) and options.force is not set, exit status 2;
// or options.noClobber is set and something exists under the name (a dangling
// symbolic link too): NoClobberRefusal. Standard output and a name that does
// not exist yet pass both checks. Names are shown by ShownName.
std::optional<OutputRefusal> CheckOutput(const SheetOptions& options);

// The note on an output that exists under --no-clobber, which is skipped with
// exit status 0 (a batch where nothing failed succeeds): the same whether the
// name is found taken before any picture is read or only when the written
// sheet would take it.
OutputRefusal NoClobberRefusal(const std::string& output);

// The refusal of an output stream that is a terminal (named as messages name
// it), exit status 2: binary data would land on the screen.
OutputRefusal TerminalRefusal(const std::string& streamName);

// Why a sheet of height rows cannot be written in format, if it cannot: a JPEG
// file holds at most kMaxJpegSide rows, a PNG file kMaxPngSide; exit status 2,
// since the same pictures and settings would fail again.
std::optional<OutputRefusal> CheckSheetHeight(std::int64_t height, OutputFormat format);

}  // namespace tavistry
