// The options of tavistry-sheet: parsing the arguments into settings, an
// output and its format, and the list of pictures, with the window's slider
// ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/SheetSettings.h"

namespace tavistry {

// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";
// The picture name that stands for standard input.
inline constexpr std::string_view kStandardInputName = "-";

// JPEG data as the window saves it, or the sheet itself, losslessly, as PNG.
enum class OutputFormat { Jpeg, Png };

struct SheetOptions {
  int quality = kQualitySetting.initial;  // with maxBytes, the highest quality tried
  int margin = kMarginSetting.initial;
  int boxSize = kBoxSetting.initial;
  std::string output;  // a file name, kStandardOutputName or a descriptor's name
  OutputFormat format = OutputFormat::Jpeg;
  std::optional<std::uint64_t> maxBytes;  // JPEG only: the largest output allowed
  bool quiet = false;                     // no summary line on success
  bool porcelain = false;                 // the result as one stable line on standard output
  bool progress = false;                  // show progress even when not a terminal, at once
  bool strict = false;                    // a picture's warning fails the run
  bool noClobber = false;                 // skip an output that exists
  bool force = false;                 // allow an output that is one of the pictures, or a terminal
  bool noRotate = false;              // pictures as stored, their EXIF orientation unused
  int threads = 0;                    // pictures decoded at once; 0: one per core
  bool noColourConvert = false;       // pictures in their stored colours, no conversion to sRGB
  std::vector<std::string> pictures;  // in stacking order, at least one once the lists
                                      // are read; at most one kStandardInputName
  std::vector<std::string> pictureLists;  // --files-from, in order; kStandardInputName for
                                          // standard input
  bool nullSeparatedLists = false;        // the lists' names end in NUL, not newline
};

// ShowUsage: no arguments at all, which prints the help as an error.
// ShowCompletion: the bash completion script, for the package to install.
enum class CommandAction { MakeSheet, ShowHelp, ShowVersion, ShowUsage, ShowCompletion };

struct ParsedCommandLine {
  CommandAction action = CommandAction::MakeSheet;
  SheetOptions options;
};

// A command line that cannot be run as given; what() is the message for the
// user (without the program name).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The format an output name asks for by its extension (.jpg, .jpeg, .png, in
// any case); nothing for any other name, standard output included.
std::optional<OutputFormat> FormatOfOutputName(std::string_view output);

// The descriptor that an output name stands for as already open: standard
// output for kStandardOutputName and /dev/stdout, standard error for
// /dev/stderr, N for /dev/fd/N and /proc/self/fd/N. Nothing for other names.
std::optional<int> DescriptorNamedBy(std::string_view output);

// What the shell may complete after an option that takes a value.
enum class OptionValue { Number, FileName, FormatName, Size };

// An option as the shell spells it, for completion.
struct OptionSpelling {
  char letter;            // '\0' when there is only the long form
  std::string_view name;  // the long form, without "--"
  std::optional<OptionValue> value;
};

// Every option the parser takes, in the order of the help.
std::vector<OptionSpelling> OptionSpellings();

// Parses the arguments after the program name:
//   [OPTION]... -o OUTPUT PICTURE...
// Options and pictures may be mixed. A value follows its option as the next
// argument or attached (-q90, --quality=90); "--" ends the options. "-h",
// "--help" and "--version" anywhere before "--" win over everything else; no
// arguments at all give ShowUsage. Throws UsageError for an unknown option, a
// missing or bad value, a value out of range, a missing output or picture
// (pictures may still come from lists), an output whose format cannot be told
// or contradicts --format, --max-size with PNG output, --porcelain with an
// output on standard output, -0 without a list, and standard input given
// twice (as a picture or a list).
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

// Checks the pictures once the lists' names were added to them: at least one,
// standard input at most once in all. Throws UsageError.
void CheckPictures(const SheetOptions& options);

}  // namespace tavistry
