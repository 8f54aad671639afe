// Parsing tavistry-sheet's command line: defaults, short and long forms with
// attached or separate values, sizes, output formats and the messages for
// everything that cannot be run.
#include "cli/options/CommandLine.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

// Takes the arguments by value so each test can pass a braced list of string literals.
ParsedCommandLine Parse(std::vector<std::string> arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLine, DefaultsAndValues) {
  // The smallest runnable command, an output and one picture, leaves every other option at its
  // default.
  const SheetOptions defaults = Parse({"-o", "out.jpg", "a.jpg"}).options;
  EXPECT_EQ(defaults.quality, 85);
  EXPECT_EQ(defaults.margin, 20);
  EXPECT_EQ(defaults.boxSize, 480);
  EXPECT_EQ(defaults.output, "out.jpg");
  EXPECT_EQ(defaults.format, OutputFormat::Jpeg);
  EXPECT_EQ(defaults.maxBytes, std::nullopt);
  EXPECT_FALSE(defaults.quiet || defaults.noClobber || defaults.force || defaults.noRotate ||
               defaults.noColourConvert);
  EXPECT_EQ(defaults.threads, 0);  // one per core
  EXPECT_EQ(defaults.pictures, std::vector<std::string>{"a.jpg"});

  // Shows a value attached to a short option (-q0), pictures mixed in among options, and "--"
  // ending the options so "-c.jpg" is a picture; "-" as output has no extension and so gets JPEG.
  const SheetOptions given =
      Parse({"-q0", "a.png", "-m", "40", "-b", "120", "-o", "-", "b.bmp", "--", "-c.jpg"}).options;
  EXPECT_EQ(given.quality, 0);
  EXPECT_EQ(given.margin, 40);
  EXPECT_EQ(given.boxSize, 120);
  EXPECT_EQ(given.output, "-");
  EXPECT_EQ(given.format, OutputFormat::Jpeg);
  EXPECT_EQ(given.pictures, (std::vector<std::string>{"a.png", "b.bmp", "-c.jpg"}));

  const SheetOptions longForms =
      Parse({"--quality", "90", "--margin=0", "--box", "600", "--output=o.PNG", "--quiet", "-n",
             "--force", "--no-rotate", "--threads", "3", "--no-color-convert", "-", "a.jpg"})
          .options;
  EXPECT_EQ(longForms.quality, 90);
  EXPECT_EQ(longForms.threads, 3);
  EXPECT_EQ(longForms.margin, 0);
  EXPECT_EQ(longForms.boxSize, 600);
  EXPECT_EQ(longForms.output, "o.PNG");
  // The extension is matched without regard to case, so "o.PNG" gives PNG; "-n" is the short form
  // that sets noClobber.
  EXPECT_EQ(longForms.format, OutputFormat::Png);
  EXPECT_TRUE(longForms.quiet && longForms.noClobber && longForms.force && longForms.noRotate &&
              longForms.noColourConvert);
  // A lone "-" is a picture name, not an option.
  EXPECT_EQ(longForms.pictures, (std::vector<std::string>{"-", "a.jpg"}));
  EXPECT_TRUE(Parse({"--no-clobber", "-o", "o.jpg", "a"}).options.noClobber);
}

TEST(CommandLine, HelpVersionAndUsage) {
  EXPECT_EQ(Parse({}).action, CommandAction::ShowUsage);
  EXPECT_EQ(Parse({"--help"}).action, CommandAction::ShowHelp);
  // Help wins over an unknown option that comes before it, and the version wins over an
  // out-of-range quality, so neither is refused.
  EXPECT_EQ(Parse({"--bogus", "-h"}).action, CommandAction::ShowHelp);
  EXPECT_EQ(Parse({"-q", "500", "--version"}).action, CommandAction::ShowVersion);
  // After "--" even help options are picture names.
  EXPECT_EQ(Parse({"-o", "x.jpg", "--", "--help", "-h"}).options.pictures,
            (std::vector<std::string>{"--help", "-h"}));
}

TEST(CommandLine, ScriptingOptions) {
  const SheetOptions options = Parse({"--porcelain", "--progress", "-0", "--files-from", "a.txt",
                                      "--files-from=-", "-b", "4000", "-o", "o.jpg", "x.png"})
                                   .options;
  EXPECT_TRUE(options.porcelain && options.progress && options.nullSeparatedLists);
  // Lists are kept in the order given, in both the separate and the "=" form, and "-" names
  // standard input.
  EXPECT_EQ(options.pictureLists, (std::vector<std::string>{"a.txt", "-"}));
  EXPECT_EQ(options.boxSize, 4000);
  // A list may bring every picture.
  EXPECT_TRUE(Parse({"--files-from", "a.txt", "-o", "o.jpg"}).options.pictures.empty());
  EXPECT_EQ(Parse({"--bash-completion"}).action, CommandAction::ShowCompletion);
}

TEST(CommandLine, DescriptorNamesAreStreamsOfJpegUnlessFormatSays) {
  // "-" and /dev/stdout mean descriptor 1, /dev/fd/N and /proc/self/fd/N mean N; an empty or
  // non-digit number, and any other device such as /dev/null, name no descriptor.
  const std::pair<const char*, std::optional<int>> names[] = {
      {"-", 1},
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"/dev/fd/0", 0},
      {"/dev/fd/17", 17},
      {"/proc/self/fd/3", 3},
      {"/dev/fd/", std::nullopt},
      {"/dev/fd/1x", std::nullopt},
      {"/dev/null", std::nullopt},
      {"out.jpg", std::nullopt},
  };
  for (const auto& [name, descriptor] : names)
    EXPECT_EQ(DescriptorNamedBy(name), descriptor) << name;
  // A descriptor name has no extension, so the format is JPEG unless --format says otherwise.
  EXPECT_EQ(Parse({"-o", "/dev/stdout", "a"}).options.format, OutputFormat::Jpeg);
  EXPECT_EQ(Parse({"--format", "png", "-o", "/dev/fd/3", "a"}).options.format, OutputFormat::Png);
}

TEST(CommandLine, MaxSizeCountsKilobytesAsTheSummaryDoes) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"5000", 5000}, {"200k", 204800}, {"200K", 204800}, {"2M", 2097152}, {"1m", 1048576}};
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(Parse({"--max-size", text, "-o", "o.jpg", "a"}).options.maxBytes, bytes) << text;
  }
  // One byte is the smallest size taken; 0 and 0k are refused below.
  EXPECT_EQ(Parse({"--max-size=1", "-o", "o.jpg", "a"}).options.maxBytes, 1u);
}

TEST(CommandLine, OutputFormatFollowsTheExtensionOrFormatOption) {
  // Only the last path component's extension counts: "dir.d/b.png" is PNG while "dir.jpg/b" has
  // none, and ".jpg" alone or a trailing dot gives no format.
  EXPECT_EQ(FormatOfOutputName("a/b.JPEG"), OutputFormat::Jpeg);
  EXPECT_EQ(FormatOfOutputName("b.Jpg"), OutputFormat::Jpeg);
  EXPECT_EQ(FormatOfOutputName("dir.d/b.png"), OutputFormat::Png);
  for (const char* name : {"-", "b.gif", "b", "b.", "dir.jpg/b", "dir/.jpg", ""}) {
    EXPECT_EQ(FormatOfOutputName(name), std::nullopt) << name;
  }

  // The --format value is read without regard to case and takes jpg as well as jpeg; it may name
  // the format of a name without an extension or agree with the name's extension.
  const std::pair<std::vector<std::string>, OutputFormat> cases[] = {
      {{"--format", "png", "-o", "-", "a"}, OutputFormat::Png},
      {{"--format=JPEG", "-o", "-", "a"}, OutputFormat::Jpeg},
      {{"--format", "png", "-o", "sheet", "a"}, OutputFormat::Png},
      {{"--format", "jpg", "-o", "sheet.jpeg", "a"}, OutputFormat::Jpeg},
  };
  for (const auto& [arguments, format] : cases) {
    EXPECT_EQ(Parse(arguments).options.format, format) << arguments[1];
  }
}

// Arguments paired with the exact UsageError text they must raise.
struct BadCase {
  std::vector<std::string> arguments;
  const char* message;
};

TEST(CommandLine, RefusesWhatCannotBeRun) {
  // Ranges are quality 0 to 100, margin 0 to 40, box 120 to 4000, threads 1 to 1024; a number too
  // long to parse, like 99999999999, is reported as not a whole number rather than as out of
  // range, and control characters in a refused value are shown shell-quoted.
  const BadCase cases[] = {
      {{"-q", "101", "-o", "o.jpg", "a.jpg"}, "quality must be from 0 to 100, not 101"},
      {{"-q", "-1", "-o", "o.jpg", "a.jpg"}, "quality must be from 0 to 100, not -1"},
      {{"-m", "41", "-o", "o.jpg", "a.jpg"}, "margin must be from 0 to 40, not 41"},
      {{"-b", "119", "-o", "o.jpg", "a.jpg"}, "box size must be from 120 to 4000, not 119"},
      {{"--box=4001", "-o", "o.jpg", "a.jpg"}, "box size must be from 120 to 4000, not 4001"},
      {{"--threads=0", "-o", "o.jpg", "a.jpg"}, "threads must be from 1 to 1024, not 0"},
      {{"--threads", "two", "-o", "o.jpg", "a.jpg"},
       "threads must be a whole number from 1 to 1024, not \"two\""},
      {{"-q", "8x", "-o", "o.jpg", "a.jpg"},
       "quality must be a whole number from 0 to 100, not \"8x\""},
      {{"--quality=", "-o", "o.jpg", "a.jpg"},
       "quality must be a whole number from 0 to 100, not \"\""},
      {{"-b", "99999999999", "-o", "o.jpg", "a.jpg"},
       "box size must be a whole number from 120 to 4000, not \"99999999999\""},
      {{"-o", "o.jpg", "a.jpg", "-q"}, "option -q needs a value"},
      {{"-o", "o.jpg", "a.jpg", "--max-size"}, "option --max-size needs a value"},
      {{"-x", "-o", "o.jpg", "a.jpg"}, "unknown option -x"},
      {{"--qual=5", "-o", "o.jpg", "a.jpg"}, "unknown option --qual"},
      {{"-nq90", "-o", "o.jpg", "a.jpg"}, "unknown option -nq90"},
      {{"--quiet=yes", "-o", "o.jpg", "a.jpg"}, "option --quiet takes no value"},
      {{"a.jpg"}, "no output given (-o OUTPUT)"},
      {{"-o", "", "a.jpg"}, "the output name is empty"},
      {{"-o", "o.jpg"}, "no picture given"},
      {{"-o", "o.tiff", "a.jpg"},
       "cannot tell what to write to \"o.tiff\": the output name must end in .jpg, .jpeg or "
       ".png, or be - for standard output, or --format must say"},
      {{"--format", "gif", "-o", "-", "a.jpg"}, "format must be jpeg or png, not \"gif\""},
      {{"--format", "png", "-o", "o.jpg", "a.jpg"},
       "--format png contradicts the output name \"o.jpg\""},
      {{"--max-size", "10k", "-o", "o.png", "a.jpg"},
       "--max-size is for JPEG output: a PNG sheet is lossless and has no quality to lower"},
      {{"--porcelain", "-o", "/dev/fd/1", "a.jpg"},
       "--porcelain prints on standard output, which the sheet goes to; write the sheet to a "
       "file"},
      {{"-0", "-o", "o.jpg", "a.jpg"},
       "-0 (--null) is for the lists of --files-from, and none is given"},
      {{"--files-from", "-", "-o", "o.jpg", "-"},
       "standard input (-) can be read only once; give - as one PICTURE or one --files-from "
       "list only"},
      {{"-o", "o.jpg", "-", "a.jpg", "-"},
       "standard input (-) can be read only once; give - as one PICTURE or one --files-from "
       "list only"},
      {{"-q", "9\n\x1b", "-o", "o.jpg", "a.jpg"},
       "quality must be a whole number from 0 to 100, not \"'9'$'\\n\\033'\""},
      {{"--max-size", "10k", "--format", "png", "-o", "-", "a.jpg"},
       "--max-size is for JPEG output: a PNG sheet is lossless and has no quality to lower"},
      {{"--max-size", "0", "-o", "o.jpg", "a.jpg"}, "max size must be at least 1 byte"},
      {{"--max-size", "0k", "-o", "o.jpg", "a.jpg"}, "max size must be at least 1 byte"},
      {{"--max-size", "99999999999999999999", "-o", "o.jpg", "a.jpg"},
       "max size is too large: 99999999999999999999"},
      // 2^54 k is 2^64 bytes, one more than 64 bits hold.
      {{"--max-size", "18014398509481984k", "-o", "o.jpg", "a.jpg"},
       "max size is too large: 18014398509481984k"},
  };
  // A case that parses without throwing is a failure; only UsageError is caught, so any other
  // exception escapes and fails the test.
  for (const BadCase& c : cases) {
    try {
      Parse(c.arguments);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Each text breaks the size syntax: an unknown unit, a unit without a number, a sign or leading
  // space, a doubled or longer suffix, a fraction, or nothing at all.
  for (const char* size : {"12G", "k", "-5", "+5", " 5", "5kk", "5kB", "1.5M", ""}) {
    try {
      Parse({"--max-size", size, "-o", "o.jpg", "a.jpg"});
      ADD_FAILURE() << "accepted: " << size;
    } catch (const UsageError& error) {
      // Unlike the control-character case, these texts are quoted exactly as given.
      EXPECT_EQ(std::string(error.what()),
                std::string("max size must be a whole number of bytes, with k for 1024 bytes or M "
                            "for 1024 k if wanted (200k), not \"") +
                    size + "\"");
    }
  }
}

}  // namespace
}  // namespace tavistry
