// tavistry-sheet end to end: the built command run on small fixtures, its exit
// codes and messages, and its output against the core's own sheet and bytes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../sheet/SheetFixtures.h"
#include "sheet/JpegWriter.h"
#include "sheet/SheetComposer.h"

namespace tavistry {
namespace {

using testing::BmpFileOf;
using testing::PatternBitmap;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

struct CommandResult {
  int exitCode = -1;
  std::string standardError;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class SheetCommandTest : public ::testing::Test {
 protected:
  // Runs the command with the arguments; standard output goes to the file
  // "stdout" of the test's folder (kept out of the folder listing).
  CommandResult Command(const std::vector<std::string>& arguments) {
    std::string command = Quoted(TAVISTRY_SHEET_COMMAND);
    for (const std::string& argument : arguments)
      command += " " + Quoted(argument);
    command += " >" + Quoted(streams_.file("stdout")) + " 2>" + Quoted(streams_.file("stderr"));
    const int status = std::system(command.c_str());
    CommandResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<std::uint8_t> text = ReadBytes(streams_.file("stderr"));
    result.standardError.assign(text.begin(), text.end());
    return result;
  }

  std::vector<std::uint8_t> StandardOutput() const { return ReadBytes(streams_.file("stdout")); }

  std::string Picture(const std::string& name, std::int32_t width, std::int32_t height,
                      std::uint32_t seed) {
    const std::string path = folder_.file(name);
    WriteBytes(path, BmpFileOf(PatternBitmap(width, height, seed)));
    return path;
  }

  TemporaryFolder folder_;
  TemporaryFolder streams_;
};

TEST_F(SheetCommandTest, HelpAndVersion) {
  const CommandResult help = Command({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  const std::vector<std::uint8_t> text = StandardOutput();
  EXPECT_NE(std::string(text.begin(), text.end()).find("Usage: tavistry-sheet"), std::string::npos);
  EXPECT_EQ(Command({"--version"}).exitCode, 0);
}

TEST_F(SheetCommandTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string picture = Picture("a.bmp", 40, 30, 1);
  const std::string output = folder_.file("out.jpg");
  const std::vector<std::vector<std::string>> cases = {
      {"-q", "101", "-o", output, picture},
      {"-m", "x", "-o", output, picture},
      {"-b", "100", "-o", output, picture},
      {"-o", folder_.file("out.gif"), picture},
      {"-o", output},
      {picture},
  };
  for (const auto& arguments : cases) {
    const CommandResult run = Command(arguments);
    EXPECT_EQ(run.exitCode, 2) << run.standardError;
    EXPECT_EQ(run.standardError.rfind("tavistry-sheet: ", 0), 0u) << run.standardError;
  }
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"a.bmp"});
}

TEST_F(SheetCommandTest, WritesExactlyTheCoresSheetAndJpegData) {
  const std::vector<SlotRecord> slots = {{Picture("wide.bmp", 300, 120, 2), 300, 120},
                                         {Picture("tall.bmp", 90, 250, 3), 90, 250}};
  const Bitmap sheet = ComposeSheet(slots, 200, 10)->sheet;
  ASSERT_EQ(sheet.width(), 200);
  ASSERT_EQ(sheet.height(), 80 + 10 + 200);
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(sheet, 70);

  const std::string jpegPath = folder_.file("sheet.JPEG");
  const CommandResult run =
      Command({"-q", "70", "-m", "10", "-b", "200", "-o", jpegPath, slots[0].path, slots[1].path});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(ReadBytes(jpegPath), jpeg);
  EXPECT_EQ(run.standardError, "tavistry-sheet: 200 × 290, " + std::to_string(jpeg.size()) +
                                   " bytes, " + std::to_string(jpeg.size() / 1024 + 1) + " KB\n");

  ASSERT_EQ(Command({"-q70", "-m10", "-b200", "-o", "-", slots[0].path, slots[1].path}).exitCode,
            0);
  EXPECT_EQ(StandardOutput(), jpeg);

  const std::string pngPath = folder_.file("sheet.png");
  ASSERT_EQ(
      Command({"-m", "10", "-b", "200", "-o", pngPath, slots[0].path, slots[1].path}).exitCode, 0);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, pngPath.c_str()));
  image.format = PNG_FORMAT_BGR;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 200u);
  ASSERT_EQ(image.height, 290u);
  for (std::int32_t y = 0; y < sheet.height(); ++y) {
    ASSERT_TRUE(std::equal(sheet.row(y), sheet.row(y) + 600, &pixels[y * 600u])) << "row " << y;
  }
}

TEST_F(SheetCommandTest, BadPictureExitsWithOneAndLeavesTheOldFile) {
  const std::string good = Picture("good.bmp", 40, 30, 4);
  const std::string missing = folder_.file("missing.png");
  const std::string broken = folder_.file("broken.bmp");
  WriteBytes(broken, {'X', 'Y'});
  const std::string empty = folder_.file("empty.jpg");  // loads, but has nothing to decode
  WriteBytes(empty, {});
  const std::string output = folder_.file("out.jpg");
  WriteBytes(output, {1, 2, 3});

  for (const std::string& bad : {missing, broken, empty, folder_.file("")}) {
    const CommandResult run = Command({"-o", output, good, bad});
    EXPECT_EQ(run.exitCode, 1) << bad;
    EXPECT_EQ(run.standardError.rfind("tavistry-sheet: " + bad + ": ", 0), 0u) << run.standardError;
    EXPECT_EQ(ReadBytes(output), (std::vector<std::uint8_t>{1, 2, 3}));
  }
  EXPECT_EQ(folder_.names().size(), 4u);  // no temporary file left behind
}

TEST_F(SheetCommandTest, WriteFailureIsReportedWithItsReason) {
  const std::string picture = Picture("a.bmp", 40, 30, 5);
  const CommandResult missingFolder = Command({"-o", folder_.file("no/such/out.jpg"), picture});
  EXPECT_EQ(missingFolder.exitCode, 1);
  EXPECT_NE(missingFolder.standardError.find("No such file or directory"), std::string::npos)
      << missingFolder.standardError;

  std::filesystem::create_directory(folder_.file("taken.png"));
  EXPECT_EQ(Command({"-o", folder_.file("taken.png"), picture}).exitCode, 1);
  EXPECT_EQ(folder_.names().size(), 2u);
}

TEST_F(SheetCommandTest, SheetTallerThanJpegAllowsExitsWithTwo) {
  // 103 pictures of 600 x 600 with margins of 40 make 65880 rows.
  const std::string photo = folder_.file("square.jpg");
  WriteBytes(photo, EncodeJpeg(PatternBitmap(600, 600, 6), 50));
  std::vector<std::string> arguments = {"-b", "600", "-m", "40", "-o", folder_.file("out.jpg")};
  arguments.insert(arguments.end(), 103, photo);
  const CommandResult run = Command(arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.standardError.find("65880"), std::string::npos) << run.standardError;
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"square.jpg"});
}

}  // namespace
}  // namespace tavistry
