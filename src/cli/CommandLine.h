// The options of tavistry-sheet: parsing the arguments into settings, an
// output kind and the list of pictures, with the window's slider ranges.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavistry {

// What to write, chosen by the output name: JPEG data to a .jpg/.jpeg file or
// to standard output ("-"), or the sheet itself as a .png file.
enum class OutputKind { JpegFile, JpegToStandardOutput, PngFile };

struct SheetOptions {
  int quality = 85;
  int margin = 20;
  int boxSize = 480;
  std::string output;
  OutputKind outputKind = OutputKind::JpegFile;
  std::vector<std::string> pictures;  // in stacking order, at least one
};

enum class CommandAction { MakeSheet, ShowHelp, ShowVersion };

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

// The output kind for an output name, by its extension (case-insensitive).
// Throws UsageError for any other name.
OutputKind OutputKindFor(std::string_view output);

// Parses the arguments after the program name:
//   [-q QUALITY] [-m MARGIN] [-b BOX] -o OUTPUT PICTURE...
// Values may also follow their option directly (-q90); "--" ends the options.
// "--help" and "--version" anywhere before "--" win over everything else.
// Throws UsageError for an unknown option, a missing or bad value, a value out
// of range, a missing output or no picture.
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

// The text printed for --help.
std::string UsageText();

}  // namespace tavistry
