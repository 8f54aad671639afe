// Parsing tavistry-sheet's command line: defaults, ranges, output kinds and
// the messages for everything that cannot be run.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

ParsedCommandLine Parse(std::vector<std::string> arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLine, DefaultsAndValues) {
  const SheetOptions defaults = Parse({"-o", "out.jpg", "a.jpg"}).options;
  EXPECT_EQ(defaults.quality, 85);
  EXPECT_EQ(defaults.margin, 20);
  EXPECT_EQ(defaults.boxSize, 480);
  EXPECT_EQ(defaults.output, "out.jpg");
  EXPECT_EQ(defaults.outputKind, OutputKind::JpegFile);
  EXPECT_EQ(defaults.pictures, std::vector<std::string>{"a.jpg"});

  const SheetOptions given =
      Parse({"-q0", "a.png", "-m", "40", "-b", "120", "-o", "-", "b.bmp", "--", "-c.jpg"}).options;
  EXPECT_EQ(given.quality, 0);
  EXPECT_EQ(given.margin, 40);
  EXPECT_EQ(given.boxSize, 120);
  EXPECT_EQ(given.outputKind, OutputKind::JpegToStandardOutput);
  EXPECT_EQ(given.pictures, (std::vector<std::string>{"a.png", "b.bmp", "-c.jpg"}));
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(Parse({"--help"}).action, CommandAction::ShowHelp);
  EXPECT_EQ(Parse({"-q", "500", "--version"}).action, CommandAction::ShowVersion);
  EXPECT_EQ(Parse({"-o", "x.jpg", "--", "--help"}).options.pictures,
            std::vector<std::string>{"--help"});
}

TEST(CommandLine, OutputKindFollowsTheExtension) {
  EXPECT_EQ(OutputKindFor("a/b.JPEG"), OutputKind::JpegFile);
  EXPECT_EQ(OutputKindFor("b.Jpg"), OutputKind::JpegFile);
  EXPECT_EQ(OutputKindFor("dir.d/b.png"), OutputKind::PngFile);
  EXPECT_EQ(OutputKindFor("-"), OutputKind::JpegToStandardOutput);
  for (const char* name : {"b.gif", "b", "b.", "dir.jpg/b", "dir/.jpg", ""}) {
    EXPECT_THROW(OutputKindFor(name), UsageError) << name;
  }
}

struct BadCase {
  std::vector<std::string> arguments;
  const char* message;
};

TEST(CommandLine, RefusesWhatCannotBeRun) {
  const BadCase cases[] = {
      {{"-q", "101", "-o", "o.jpg", "a.jpg"}, "quality must be from 0 to 100, not 101"},
      {{"-q", "-1", "-o", "o.jpg", "a.jpg"}, "quality must be from 0 to 100, not -1"},
      {{"-m", "41", "-o", "o.jpg", "a.jpg"}, "margin must be from 0 to 40, not 41"},
      {{"-b", "119", "-o", "o.jpg", "a.jpg"}, "box size must be from 120 to 600, not 119"},
      {{"-b", "601", "-o", "o.jpg", "a.jpg"}, "box size must be from 120 to 600, not 601"},
      {{"-q", "8x", "-o", "o.jpg", "a.jpg"},
       "quality must be a whole number from 0 to 100, not \"8x\""},
      {{"-q", "", "-o", "o.jpg", "a.jpg"},
       "quality must be a whole number from 0 to 100, not \"\""},
      {{"-b", "99999999999", "-o", "o.jpg", "a.jpg"},
       "box size must be a whole number from 120 to 600, not \"99999999999\""},
      {{"-o", "o.jpg", "a.jpg", "-q"}, "option -q needs a value"},
      {{"-x", "-o", "o.jpg", "a.jpg"}, "unknown option -x"},
      {{"--quality=5", "-o", "o.jpg", "a.jpg"}, "unknown option --quality=5"},
      {{"a.jpg"}, "no output given (-o OUTPUT)"},
      {{"-o", "o.jpg"}, "no picture given"},
  };
  for (const BadCase& c : cases) {
    try {
      Parse(c.arguments);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  EXPECT_THROW(Parse({"-o", "o.tiff", "a.jpg"}), UsageError);
}

}  // namespace
}  // namespace tavistry
