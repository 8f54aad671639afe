// Option parsing for tavistry-sheet: strict decimal numbers checked against
// the ranges of the window's sliders, and the output kind from the extension.
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavistry {
namespace {

// A number option's letter, the name its messages use, its inclusive range and a pointer to the
// SheetOptions member that receives its value, so that one parsing path serves every numeric
// option.
struct NumberOption {
  char letter;
  const char* name;
  int minimum;
  int maximum;
  int SheetOptions::*field;
};

// The same ranges as the window's three sliders.
constexpr NumberOption kNumberOptions[] = {
    {'q', "quality", 0, 100, &SheetOptions::quality},
    {'m', "margin", 0, 40, &SheetOptions::margin},
    {'b', "box size", 120, 600, &SheetOptions::boxSize},
};

// A linear search over kNumberOptions; nullptr for any other letter, 'o' and '-' included, which
// ParseCommandLine tells apart itself.
const NumberOption* FindNumberOption(char letter) {
  for (const NumberOption& option : kNumberOptions) {
    if (option.letter == letter)
      return &option;
  }
  return nullptr;
}

// from_chars takes an optional leading minus but no plus sign or spaces, and the whole text must
// be used, so "90x", "" and a number too big for int get the first message; "150" for quality
// parses, then fails the range check with "quality must be from 0 to 100, not 150".
int ParseInRange(const NumberOption& option, const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  const std::string range =
      std::to_string(option.minimum) + " to " + std::to_string(option.maximum);
  if (text.empty() || error != std::errc{} || end != last) {
    throw UsageError(std::string(option.name) + " must be a whole number from " + range +
                     ", not \"" + text + "\"");
  }
  if (value < option.minimum || value > option.maximum) {
    throw UsageError(std::string(option.name) + " must be from " + range + ", not " + text);
  }
  return value;
}

// Each char is cast to unsigned char before tolower, so bytes above 127 stay in the range tolower
// accepts.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Only exact matches before the first "--" count, so "--help" after "--" stays a picture name and
// "--help=x" is no info option.
bool HasInfoOption(std::span<const std::string> arguments, std::string_view option) {
  for (const std::string& argument : arguments) {
    if (argument == "--")
      return false;
    if (argument == option)
      return true;
  }
  return false;
}

}  // namespace

// The extension counts only when its dot follows the last slash with at least one character
// between: "out/Sheet.JPG" gives JpegFile, while "dir.d/sheet" and "dir/.png" have none and throw.
OutputKind OutputKindFor(std::string_view output) {
  if (output == "-")
    return OutputKind::JpegToStandardOutput;
  const auto dot = output.rfind('.');
  const auto slash = output.rfind('/');
  const bool hasExtension =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
  const std::string extension = hasExtension ? LowerCase(output.substr(dot + 1)) : "";
  if (extension == "jpg" || extension == "jpeg")
    return OutputKind::JpegFile;
  if (extension == "png")
    return OutputKind::PngFile;
  throw UsageError("cannot tell what to write to \"" + std::string(output) +
                   "\": the output name must end in .jpg, .jpeg or .png, or be - for standard "
                   "output");
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
  ParsedCommandLine parsed;
  // Checked before the loop, so an info option wins over a bad option anywhere else; --help wins
  // over --version.
  if (HasInfoOption(arguments, "--help")) {
    parsed.action = CommandAction::ShowHelp;
    return parsed;
  }
  if (HasInfoOption(arguments, "--version")) {
    parsed.action = CommandAction::ShowVersion;
    return parsed;
  }

  SheetOptions& options = parsed.options;
  bool haveOutput = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is a picture name only after "--"; elsewhere it is no option.
    const bool looksLikeOption = argument.size() >= 2 && argument[0] == '-';
    if (optionsEnded || !looksLikeOption) {
      options.pictures.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const char letter = argument[1];
    const NumberOption* number = FindNumberOption(letter);
    // A second '-' marks a long option, and none is accepted here, so "--quality" is unknown.
    if (letter == '-' || (number == nullptr && letter != 'o')) {
      throw UsageError("unknown option " + argument);
    }
    std::string value;
    // An attached value ("-q90" gives "90") is taken first; otherwise the next argument is the
    // value even if it starts with '-', so "-o -" reaches OutputKindFor as standard output.
    if (argument.size() > 2) {
      value = argument.substr(2);
    } else if (i + 1 < arguments.size()) {
      // The increment consumes the value so that the loop does not take it as a picture.
      value = arguments[++i];
    } else {
      throw UsageError("option " + argument + " needs a value");
    }
    if (number != nullptr) {
      // A repeated option overwrites the earlier value; the last one wins, for -o too.
      options.*(number->field) = ParseInRange(*number, value);
    } else {
      options.output = value;
      options.outputKind = OutputKindFor(value);
      haveOutput = true;
    }
  }
  // Checked only after every argument, so -o may come after the pictures.
  if (!haveOutput)
    throw UsageError("no output given (-o OUTPUT)");
  if (options.pictures.empty())
    throw UsageError("no picture given");
  return parsed;
}

// The defaults and ranges listed here repeat SheetOptions' initialisers and kNumberOptions; a
// change to either must be made here as well.
std::string UsageText() {
  return "Usage: tavistry-sheet [-q QUALITY] [-m MARGIN] [-b BOX] -o OUTPUT PICTURE...\n"
         "Fits each PICTURE (PNG, BMP or JPEG) into a square box, stacks them from top\n"
         "to bottom on white with a margin between them, and writes the sheet.\n"
         "\n"
         "  -q QUALITY  JPEG quality, 0 to 100 (default 85)\n"
         "  -m MARGIN   margin between pictures in pixels, 0 to 40 (default 20)\n"
         "  -b BOX      side of the square box in pixels, 120 to 600 (default 480)\n"
         "  -o OUTPUT   .jpg or .jpeg: the JPEG file; .png: the sheet itself, losslessly;\n"
         "              -: the JPEG data to standard output\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "Exit status: 0 on success, 1 when a picture cannot be used or the output\n"
         "cannot be written (nothing is written then), 2 for a wrong command line.\n";
}

}  // namespace tavistry
