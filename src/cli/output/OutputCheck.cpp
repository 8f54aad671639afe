// Output checks by file identity (FileIdentity), which names the file that
// writing would replace, however it is spelled. The sheet's height is checked
// against the limit of the one format it is written in.
#include "cli/output/OutputCheck.h"

#include "cli/ExitStatus.h"
#include "cli/output/FileIdentity.h"
#include "cli/pictures/ShownName.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/png/PngWriter.h"

namespace tavistry {

// The picture check runs before the no-clobber check. An output that is both one of the pictures
// and an existing name under --no-clobber therefore gets exit status 2, not the skip with status
// 0. --force skips only the picture check; --no-clobber still applies.
std::optional<OutputRefusal> CheckOutput(const SheetOptions& options) {
  // Standard output has no name to compare with the pictures or to find taken, so it returns
  // before any lookup.
  if (options.output == kStandardOutputName)
    return std::nullopt;
  if (!options.force) {
    // An output that does not exist yet has no identity, so the loop never runs and a new name
    // passes.
    if (const std::optional<FileIdentity> output = IdentityOf(options.output)) {
      for (const std::string& picture : options.pictures) {
        // Standard input has no name to look up. A picture that cannot be found gives no identity,
        // which never equals the output's, so it never matches.
        if (picture != kStandardInputName && IdentityOf(picture) == output) {
          return OutputRefusal{kExitUsage, "the output " + ShownName(options.output) +
                                               " is the picture " + ShownName(picture) +
                                               "; give --force to replace it"};
        }
      }
    }
  }
  if (options.noClobber && NameIsTaken(options.output))
    return NoClobberRefusal(options.output);
  return std::nullopt;
}

OutputRefusal NoClobberRefusal(const std::string& output) {
  return OutputRefusal{kExitSuccess,
                       ShownName(output) + " already exists; left as it is (--no-clobber)"};
}

OutputRefusal TerminalRefusal(const std::string& streamName) {
  // Only the exact wording "standard output" goes without the prefix. "-" reaches here through
  // OutputTarget::streamName as that wording; a name such as /dev/tty reads "the output /dev/tty
  // is a terminal; ...".
  const std::string what =
      streamName == "standard output" ? streamName : "the output " + ShownName(streamName);
  return OutputRefusal{kExitUsage, what +
                                       " is a terminal; redirect it to a file or a pipe, or give "
                                       "--force to write the sheet there"};
}

std::optional<OutputRefusal> CheckSheetHeight(std::int64_t height, OutputFormat format) {
  const bool png = format == OutputFormat::Png;
  const std::int64_t limit = png ? kMaxPngSide : kMaxJpegSide;
  // The limit itself is allowed: a height equal to the limit passes, and one row more is refused.
  if (height <= limit)
    return std::nullopt;
  return OutputRefusal{kExitUsage, "the sheet would be " + std::to_string(height) +
                                       " pixels high; a " + (png ? "PNG" : "JPEG") +
                                       " file holds at most " + std::to_string(limit) +
                                       ": use fewer pictures, a smaller box or a smaller margin"};
}

}  // namespace tavistry
