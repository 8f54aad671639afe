// The checks on the output name made before any picture is read: an output
// that is one of the pictures, and an existing output under --no-clobber.
#pragma once

#include <optional>
#include <string>

#include "cli/CommandLine.h"

namespace tavistry {

struct OutputRefusal {
  int exitCode = 0;
  std::string message;  // without the program name
};

// Why the output must not be written, if it must not: it is the same file as
// one of the pictures (same device and inode, so other spellings, hard links
// and symbolic links count too) and options.force is not set, exit status 2;
// or options.noClobber is set and something exists under the name (a dangling
// symbolic link too), exit status 1. Standard output and a name that does not
// exist yet pass both checks.
std::optional<OutputRefusal> CheckOutput(const SheetOptions& options);

}  // namespace tavistry
