// Option parsing for tavistry-sheet: one table of short and long options,
// strict decimal numbers checked against the ranges of the window's sliders,
// sizes with a 1024-based suffix, and the output format from the extension.
#include "cli/options/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "cli/pictures/ShownName.h"
#include "imaging/decode/PictureFormats.h"

namespace tavistry {
namespace {

// Names an option apart from its spelling. Apply switches on it, and kNumberOptions uses it to
// find a number's range and field.
enum class OptionId {
  Quality,
  Margin,
  Box,
  Output,
  Format,
  MaxSize,
  FilesFrom,
  NullSeparated,
  Quiet,
  Porcelain,
  Progress,
  Strict,
  NoClobber,
  Force,
  NoRotate,
  Threads,
  NoColourConvert,
  Help,
  Version
};

// One row of kOptions. For rows that take no value, value keeps its Number default, but
// OptionSpellings drops it there.
struct OptionDefinition {
  OptionId id;
  char letter;            // '\0' when there is only the long form
  std::string_view name;  // the long form, without "--"
  bool takesValue;
  OptionValue value = OptionValue::Number;  // what the value is, for completion
};

// One option a line:
// clang-format off
constexpr OptionDefinition kOptions[] = {
    {OptionId::Quality,       'q',  "quality",    true},
    {OptionId::Margin,        'm',  "margin",     true},
    {OptionId::Box,           'b',  "box",        true},
    {OptionId::Output,        'o',  "output",     true,  OptionValue::FileName},
    {OptionId::Format,        '\0', "format",     true,  OptionValue::FormatName},
    {OptionId::MaxSize,       '\0', "max-size",   true,  OptionValue::Size},
    {OptionId::FilesFrom,     '\0', "files-from", true,  OptionValue::FileName},
    {OptionId::NullSeparated, '0',  "null",       false},
    {OptionId::Quiet,         '\0', "quiet",      false},
    {OptionId::Porcelain,     '\0', "porcelain",  false},
    {OptionId::Progress,      '\0', "progress",   false},
    {OptionId::Strict,        '\0', "strict",     false},
    {OptionId::NoClobber, 'n',  "no-clobber", false},
    {OptionId::Force,     '\0', "force",      false},
    {OptionId::NoRotate,  '\0', "no-rotate",  false},
    {OptionId::Threads,   '\0', "threads",    true},
    {OptionId::NoColourConvert, '\0', "no-color-convert", false},
    {OptionId::Help,      'h',  "help",       false},
    {OptionId::Version,   '\0', "version",    false},
};
// clang-format on

struct NumberOption {
  // Matched by ApplyNumber against the id of the option being applied.
  OptionId id;
  // The option's name as it appears in range messages, such as "box size", not its long spelling.
  const char* name;
  int minimum;
  int maximum;
  // A pointer to member. ApplyNumber stores the parsed value through options.*field.
  int SheetOptions::*field;
};

// The same ranges as the window's three sliders, but for a box as large as
// a marketplace may ask for; threads up to a number no machine's cores reach
// (the pictures cap it anyway).
constexpr NumberOption kNumberOptions[] = {
    {OptionId::Quality, "quality", kQualitySetting.minimum, kQualitySetting.maximum,
     &SheetOptions::quality},
    {OptionId::Margin, "margin", kMarginSetting.minimum, kMarginSetting.maximum,
     &SheetOptions::margin},
    {OptionId::Box, "box size", kBoxSetting.minimum, kLargestCommandLineBox,
     &SheetOptions::boxSize},
    {OptionId::Threads, "threads", 1, 1024, &SheetOptions::threads},
};

// The size suffixes count in 1024s, as the kilobytes of the summary line and
// of the window's title do.
constexpr std::uint64_t kKilobyte = 1024;
// 1048576 bytes, so "2M" is 2097152.
constexpr std::uint64_t kMegabyte = 1024 * kKilobyte;

// One option as written on the command line.
struct OptionUse {
  // Points into the static kOptions array, so it stays valid for the whole run.
  const OptionDefinition* definition = nullptr;
  std::string spelling;                      // "-q" or "--quality", for messages
  std::optional<std::string> attachedValue;  // "-q90", "--quality=90"
};

// A lone "-" has one character and is taken as a name. "--" counts as option-like here, but
// ParseCommandLine handles it before Recognise is called.
bool LooksLikeOption(const std::string& argument) {
  // A lone "-" is a name, not an option.
  return argument.size() >= 2 && argument[0] == '-';
}

// Needs more than two characters, so "--" alone is never a long form; "-q90" is a short form.
bool IsLongForm(const std::string& argument) {
  return argument.size() > 2 && argument[0] == '-' && argument[1] == '-';
}

// For "--quality=90" the body is "quality=90", equals is 7, the name is "quality" and the attached
// value is "90". With no '=', substr(0, npos) keeps the whole body as the name.
OptionUse RecogniseLongForm(const std::string& argument) {
  const std::string_view body = std::string_view(argument).substr(2);
  const auto equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  for (const OptionDefinition& definition : kOptions) {
    if (definition.name != name)
      continue;
    // The spelling is rebuilt from the name alone, so messages never repeat an attached value.
    OptionUse use{&definition, "--" + std::string(name), std::nullopt};
    if (equals != std::string_view::npos) {
      // A flag given a value, such as "--quiet=1", is refused rather than ignored.
      if (!definition.takesValue)
        throw UsageError("option " + use.spelling + " takes no value");
      // An empty value after '=' is kept. "--quality=" then fails in ParseInRange, and "--output="
      // fails in Finish as an empty output name.
      use.attachedValue = std::string(body.substr(equals + 1));
    }
    return use;
  }
  throw UsageError("unknown option --" + ShownName(name));
}

OptionUse RecogniseShortForm(const std::string& argument) {
  for (const OptionDefinition& definition : kOptions) {
    // argument[1] exists because LooksLikeOption required at least two characters. Rows without a
    // letter are skipped, and "-0" matches the '0' of --null.
    if (definition.letter == '\0' || definition.letter != argument[1])
      continue;
    // The first two characters, so "-q90" is reported as "-q".
    OptionUse use{&definition, argument.substr(0, 2), std::nullopt};
    if (argument.size() > 2) {
      // Letters are not bundled: "-nq90" is no option of ours.
      if (!definition.takesValue)
        break;
      use.attachedValue = argument.substr(2);
    }
    return use;
  }
  throw UsageError("unknown option " + ShownName(argument));
}

// Only arguments for which LooksLikeOption is true and that are not "--" arrive here.
OptionUse Recognise(const std::string& argument) {
  return IsLongForm(argument) ? RecogniseLongForm(argument) : RecogniseShortForm(argument);
}

// The option that asks for the bash completion script. The package's build
// asks for it; it is no option for users, so neither the help nor the
// completion offers it.
constexpr std::string_view kCompletionRequest = "--bash-completion";

// The first help, version or completion request before "--", if any.
std::optional<CommandAction> InfoRequest(std::span<const std::string> arguments) {
  // Runs before any option is parsed, so a help or version request wins even over options that
  // would later throw. Arguments after "--" are pictures, so they are not scanned.
  for (const std::string& argument : arguments) {
    if (argument == "--")
      break;
    if (argument == "-h" || argument == "--help")
      return CommandAction::ShowHelp;
    if (argument == "--version")
      return CommandAction::ShowVersion;
    if (argument == kCompletionRequest)
      return CommandAction::ShowCompletion;
  }
  // Nothing was asked for, so parsing goes on to build a sheet.
  return std::nullopt;
}

// std::from_chars for int refuses a leading '+' or space, and end != last catches trailing text,
// so "90x" gets the "whole number" message. An int that overflows is reported the same way. "-5"
// parses, then fails the range check. For example, "--threads 0" gives "threads must be from 1 to
// 1024, not 0".
int ParseInRange(const NumberOption& option, const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  const std::string range =
      std::to_string(option.minimum) + " to " + std::to_string(option.maximum);
  if (text.empty() || error != std::errc{} || end != last) {
    throw UsageError(std::string(option.name) + " must be a whole number from " + range +
                     ", not \"" + ShownName(text) + "\"");
  }
  if (value < option.minimum || value > option.maximum) {
    // The text can be shown as it is here, because it parsed in full as an int.
    throw UsageError(std::string(option.name) + " must be from " + range + ", not " + text);
  }
  return value;
}

// Returns 0 for a suffix it does not know, such as "kb" or "G". ParseByteSize treats 0 as a bad
// value.
std::uint64_t SuffixMultiplier(std::string_view suffix) {
  if (suffix.empty())
    return 1;
  if (suffix == "k" || suffix == "K")
    return kKilobyte;
  if (suffix == "m" || suffix == "M")
    return kMegabyte;
  return 0;
}

// A byte count such as "204800", "200k" or "2M".
std::uint64_t ParseByteSize(const std::string& text) {
  std::uint64_t count = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // Parsing stops at the first non-digit. For "200k" the count is 200, end points at 'k', and the
  // multiplier is 1024. For "k" alone end equals first, so the multiplier is 0.
  const auto [end, error] = std::from_chars(first, last, count);
  const std::uint64_t multiplier =
      end == first ? 0
                   : SuffixMultiplier(std::string_view(end, static_cast<std::size_t>(last - end)));
  // Checked before multiplying: a count above max / multiplier would wrap around. A count too
  // large for 64 bits is reported as too large even when its suffix is unknown.
  if (error == std::errc::result_out_of_range ||
      (multiplier != 0 && count > std::numeric_limits<std::uint64_t>::max() / multiplier)) {
    throw UsageError("max size is too large: " + ShownName(text));
  }
  // Covers text with no digits at all and a known count followed by an unknown suffix.
  if (error != std::errc{} || multiplier == 0) {
    throw UsageError(
        "max size must be a whole number of bytes, with k for 1024 bytes or M for "
        "1024 k if wanted (200k), not \"" +
        ShownName(text) + "\"");
  }
  // "0" and "0k" are both refused here.
  if (count == 0)
    throw UsageError("max size must be at least 1 byte");
  // Cannot wrap, because of the check above. For "2M" the result is 2 × 1048576.
  return count * multiplier;
}

// The output format of the picture format whose extension is extension (of
// any case): JPEG and PNG, the formats the sheet can be written as.
std::optional<OutputFormat> OutputFormatOfExtension(std::string_view extension) {
  // Uses the table of input extensions. Only entries whose format is JPEG or PNG map to an output
  // format; any other entry gives nothing.
  const PictureFormatEntry* entry = FormatOfExtension(extension);
  if (entry == nullptr)
    return std::nullopt;
  switch (entry->format) {
    case PictureFormat::Jpeg:
      return OutputFormat::Jpeg;
    case PictureFormat::Png:
      return OutputFormat::Png;
    default:
      return std::nullopt;
  }
}

// A format is named as its files' extension is (jpeg, jpg, png).
OutputFormat ParseFormat(const std::string& text) {
  // The value is looked up as an extension, so each spelling that the table knows for JPEG or PNG
  // is accepted.
  if (const std::optional<OutputFormat> format = OutputFormatOfExtension(text))
    return *format;
  throw UsageError("format must be jpeg or png, not \"" + ShownName(text) + "\"");
}

// Used only in messages.
std::string FormatName(OutputFormat format) {
  return format == OutputFormat::Png ? "png" : "jpeg";
}

// How often standard input is asked for, as a picture or as a list.
std::ptrdiff_t StandardInputUses(const SheetOptions& options) {
  // Counts both vectors, so "-" as a picture together with "--files-from -" makes 2.
  return std::count(options.pictures.begin(), options.pictures.end(), kStandardInputName) +
         std::count(options.pictureLists.begin(), options.pictureLists.end(), kStandardInputName);
}

[[noreturn]] void ThrowStandardInputTwice() {
  throw UsageError(
      "standard input (-) can be read only once; give - as one PICTURE or one --files-from "
      "list only");
}

// The number after prefix in name, a descriptor's: digits only.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
  // Comparing a substr is safe even when name is shorter than prefix. "/dev/fd/3" gives 3.
  // "/dev/fd/" and "/dev/fd/3x" give nothing, because the rest must parse in full as an int.
  if (name.substr(0, prefix.size()) != prefix)
    return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
    return std::nullopt;
  return number;
}

// What the options say beyond SheetOptions, resolved once all are read.
struct PendingChoices {
  // Kept apart from output.empty(), so "-o ''" is reported as an empty name rather than a missing
  // output.
  bool haveOutput = false;
  // Held until Finish, because -o may come after --format.
  std::optional<OutputFormat> requestedFormat;
};

// Each use overwrites the field, so the last "-q" on the line wins.
void ApplyNumber(OptionId id, const std::string& value, SheetOptions& options) {
  for (const NumberOption& number : kNumberOptions) {
    if (number.id == id)
      options.*(number.field) = ParseInRange(number, value);
  }
}

// For options that take no value, value is empty and unused.
void Apply(OptionId id, const std::string& value, SheetOptions& options, PendingChoices& pending) {
  switch (id) {
    case OptionId::Quality:
    case OptionId::Margin:
    case OptionId::Box:
    case OptionId::Threads:
      ApplyNumber(id, value, options);
      break;
    case OptionId::Output:
      options.output = value;
      pending.haveOutput = true;
      break;
    case OptionId::Format:
      pending.requestedFormat = ParseFormat(value);
      break;
    case OptionId::MaxSize:
      options.maxBytes = ParseByteSize(value);
      break;
    case OptionId::FilesFrom:
      // Each --files-from adds one list, in command-line order.
      options.pictureLists.push_back(value);
      break;
    case OptionId::NullSeparated:
      options.nullSeparatedLists = true;
      break;
    case OptionId::Quiet:
      options.quiet = true;
      break;
    case OptionId::Porcelain:
      options.porcelain = true;
      break;
    case OptionId::Progress:
      options.progress = true;
      break;
    case OptionId::Strict:
      options.strict = true;
      break;
    case OptionId::NoClobber:
      options.noClobber = true;
      break;
    case OptionId::Force:
      options.force = true;
      break;
    case OptionId::NoRotate:
      options.noRotate = true;
      break;
    case OptionId::NoColourConvert:
      options.noColourConvert = true;
      break;
    case OptionId::Help:
    case OptionId::Version:
      // InfoRequest returns first for -h, --help and --version before "--". Other forms such as
      // "-h1" or "--help=x" throw in Recognise. So these arms do nothing.
      break;  // found before parsing
  }
}

// A descriptor name has no extension that counts, so "-" or "/dev/fd/3" without --format gives
// JPEG. Otherwise, "sheet.png" gives PNG, and "sheet.png" with --format jpeg throws. "sheet.out"
// with --format png gives PNG, while "sheet" with no --format throws.
OutputFormat ResolveFormat(const std::string& output, std::optional<OutputFormat> requested) {
  if (DescriptorNamedBy(output))
    return requested.value_or(OutputFormat::Jpeg);
  const std::optional<OutputFormat> byName = FormatOfOutputName(output);
  if (requested && byName && *requested != *byName) {
    throw UsageError("--format " + FormatName(*requested) + " contradicts the output name \"" +
                     ShownName(output) + "\"");
  }
  if (!requested && !byName) {
    throw UsageError("cannot tell what to write to \"" + ShownName(output) +
                     "\": the output name must end in .jpg, .jpeg or .png, or be - for standard "
                     "output, or --format must say");
  }
  return requested ? *requested : *byName;
}

// Runs after every argument has been read, so options and pictures may come in any order. When
// lists are given, pictures may still come from them, so only the standard-input count is checked
// now.
void Finish(SheetOptions& options, const PendingChoices& pending) {
  if (!pending.haveOutput)
    throw UsageError("no output given (-o OUTPUT)");
  if (options.output.empty())
    throw UsageError("the output name is empty");
  if (options.pictureLists.empty()) {
    CheckPictures(options);
  } else if (StandardInputUses(options) > 1) {
    ThrowStandardInputTwice();
  }
  if (options.nullSeparatedLists && options.pictureLists.empty())
    throw UsageError("-0 (--null) is for the lists of --files-from, and none is given");
  // DescriptorNamedBy gives descriptor 1 for "-", "/dev/stdout", "/dev/fd/1" and
  // "/proc/self/fd/1", so each of these is refused here.
  if (options.porcelain && DescriptorNamedBy(options.output) == STDOUT_FILENO) {
    throw UsageError(
        "--porcelain prints on standard output, which the sheet goes to; write "
        "the sheet to a file");
  }
  options.format = ResolveFormat(options.output, pending.requestedFormat);
  // The format is resolved first, so this also catches PNG that was chosen by the output name
  // alone.
  if (options.maxBytes && options.format == OutputFormat::Png) {
    throw UsageError(
        "--max-size is for JPEG output: a PNG sheet is lossless and has no quality "
        "to lower");
  }
}

}  // namespace

// Checks "/dev/fd/" first and then "/proc/self/fd/". Any other path gives nothing and is treated
// as a file name.
std::optional<int> DescriptorNamedBy(std::string_view output) {
  if (output == kStandardOutputName || output == "/dev/stdout")
    return STDOUT_FILENO;
  if (output == "/dev/stderr")
    return STDERR_FILENO;
  if (const std::optional<int> number = NumberAfter(output, "/dev/fd/"))
    return number;
  return NumberAfter(output, "/proc/self/fd/");
}

// A value kind is filled in only for options that take a value. BashCompletion's SpellingsTaking
// skips the empty ones, because nullopt never equals a kind. The --bash-completion request is not
// in kOptions, so it is never listed.
std::vector<OptionSpelling> OptionSpellings() {
  std::vector<OptionSpelling> spellings;
  for (const OptionDefinition& definition : kOptions) {
    spellings.push_back({definition.letter, definition.name,
                         definition.takesValue ? std::optional(definition.value) : std::nullopt});
  }
  return spellings;
}

// The message mentions lists when there are lists, because the pictures may have come from them.
void CheckPictures(const SheetOptions& options) {
  if (options.pictures.empty()) {
    throw UsageError(options.pictureLists.empty() ? "no picture given"
                                                  : "no picture given (the lists are empty)");
  }
  if (StandardInputUses(options) > 1)
    ThrowStandardInputTwice();
}

// The dot must come after the last slash, and not directly after it. "out/sheet.jpg" yields an
// extension, while "out.d/sheet" and "out/.png" do not.
std::optional<OutputFormat> FormatOfOutputName(std::string_view output) {
  const auto dot = output.rfind('.');
  const auto slash = output.rfind('/');
  const bool hasExtension =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
  if (!hasExtension)
    return std::nullopt;
  return OutputFormatOfExtension(output.substr(dot + 1));
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
  ParsedCommandLine parsed;
  if (arguments.empty()) {
    parsed.action = CommandAction::ShowUsage;
    return parsed;
  }
  if (const std::optional<CommandAction> request = InfoRequest(arguments)) {
    parsed.action = *request;
    return parsed;
  }

  SheetOptions& options = parsed.options;
  PendingChoices pending;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--", every argument is a picture, including "-" and "--" itself.
    if (optionsEnded || !LooksLikeOption(argument)) {
      options.pictures.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionUse use = Recognise(argument);
    std::string value;
    if (use.attachedValue) {
      value = *use.attachedValue;
    } else if (use.definition->takesValue) {
      // The next argument is taken as the value even when it starts with '-'. So "-q -5" tries -5
      // as the quality, and "-o -" writes to standard output.
      if (i + 1 == arguments.size())
        throw UsageError("option " + use.spelling + " needs a value");
      // The increment skips the value, so the loop does not read it again as a picture.
      value = arguments[++i];
    }
    Apply(use.definition->id, value, options, pending);
  }
  // Format and cross-option checks need every option to have been seen, so they wait until the
  // loop has ended.
  Finish(options, pending);
  return parsed;
}

}  // namespace tavistry
