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

namespace tavistry {

// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";
// The picture name that stands for standard input.
inline constexpr std::string_view kStandardInputName = "-";

// JPEG data as the window saves it, or the sheet itself, losslessly, as PNG.
enum class OutputFormat { Jpeg, Png };

struct SheetOptions {
  int quality = 85;  // with maxBytes, the highest quality tried
  int margin = 20;
  int boxSize = 480;
  std::string output;  // a file name, or kStandardOutputName
  OutputFormat format = OutputFormat::Jpeg;
  std::optional<std::uint64_t> maxBytes;  // JPEG only: the largest output allowed
  bool quiet = false;                     // no summary line on success
  bool strict = false;                    // a picture's warning fails the run
  bool noClobber = false;                 // refuse an output that exists
  bool force = false;                     // allow an output that is one of the pictures
  bool noRotate = false;                  // pictures as stored, their EXIF orientation unused
  int threads = 0;                        // pictures decoded at once; 0: one per core
  std::vector<std::string> pictures;      // in stacking order, at least one; at most
                                          // one kStandardInputName
};

// ShowUsage: no arguments at all, which prints the help as an error.
enum class CommandAction { MakeSheet, ShowHelp, ShowVersion, ShowUsage };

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

// Parses the arguments after the program name:
//   [OPTION]... -o OUTPUT PICTURE...
// Options and pictures may be mixed. A value follows its option as the next
// argument or attached (-q90, --quality=90); "--" ends the options. "-h",
// "--help" and "--version" anywhere before "--" win over everything else; no
// arguments at all give ShowUsage. Throws UsageError for an unknown option, a
// missing or bad value, a value out of range, a missing output or picture, an
// output whose format cannot be told or contradicts --format, and --max-size
// with PNG output.
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

}  // namespace tavistry
