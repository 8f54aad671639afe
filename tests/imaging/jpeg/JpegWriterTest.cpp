// The JPEG writer against the reference encoder: for the same pixels and
// quality our bytes must equal what cjpeg -baseline writes, byte for byte.
#include "imaging/jpeg/JpegWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "imaging/ImagingError.h"
#include "support/AllocationCeiling.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::PatternBitmap;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

// A binary PPM (red, green, blue) of the bitmap, as cjpeg reads it.
std::vector<std::uint8_t> PpmFileOf(const Bitmap& bitmap) {
  const std::string header =
      "P6\n" + std::to_string(bitmap.width()) + " " + std::to_string(bitmap.height()) + "\n255\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* pixel = bitmap.row(y);
    for (std::int32_t x = 0; x < bitmap.width(); ++x, pixel += 3) {
      out.insert(out.end(), {pixel[2], pixel[1], pixel[0]});
    }
  }
  return out;
}

// The names in the command are temporary paths without quotes in them.
#ifdef _WIN32
std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}
// cmd.exe drops the first and the last quote of a line that begins with one.
std::string ShellLine(const std::string& command) {
  return '"' + command + '"';
}
#else
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}
std::string ShellLine(const std::string& command) {
  return command;
}
#endif

std::vector<std::uint8_t> ReferenceJpeg(const TemporaryFolder& folder, const Bitmap& bitmap,
                                        int quality) {
  const std::string input = folder.file("sheet.ppm");
  const std::string output = folder.file("reference.jpg");
  WriteBytes(input, PpmFileOf(bitmap));
  const std::string command = Quoted(TAVISTRY_CJPEG) + " -quality " + std::to_string(quality) +
                              " -baseline -outfile " + Quoted(output) + " " + Quoted(input);
  EXPECT_EQ(std::system(ShellLine(command).c_str()), 0) << command;
  return ReadBytes(output);
}

struct SheetSize {
  std::int32_t width;
  std::int32_t height;
};

// Odd sizes leave partial MCUs on both axes; 1 x 1 is the smallest picture.
constexpr SheetSize kSizes[] = {{1, 1}, {17, 9}, {33, 65}, {480, 37}};
constexpr int kQualities[] = {0, 1, 50, 85, 100};

TEST(JpegWriter, MatchesReferenceEncoderByteForByte) {
  const TemporaryFolder folder;
  std::uint32_t seed = 1;
  for (const SheetSize size : kSizes) {
    const Bitmap sheet = PatternBitmap(size.width, size.height, seed++);
    for (const int quality : kQualities) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                   " at quality " + std::to_string(quality));
      const std::vector<std::uint8_t> ours = EncodeJpeg(sheet, quality);
      ASSERT_FALSE(ours.empty());
      EXPECT_TRUE(ours == ReferenceJpeg(folder, sheet, quality));
    }
  }
}

TEST(JpegWriter, QualityZeroCountsAsOneAndHundredGivesUnitTables) {
  const Bitmap sheet = PatternBitmap(24, 16, 7);
  EXPECT_EQ(EncodeJpeg(sheet, 0), EncodeJpeg(sheet, 1));

  // Both quantisation tables (64 entries each, after a DQT marker) are all 1.
  const std::vector<std::uint8_t> data = EncodeJpeg(sheet, 100);
  int tables = 0;
  for (std::size_t i = 0; i + 4 + 65 <= data.size(); ++i) {
    if (data[i] != 0xFF || data[i + 1] != 0xDB)
      continue;
    ++tables;
    for (std::size_t entry = 0; entry < 64; ++entry)
      EXPECT_EQ(data[i + 5 + entry], 1);
  }
  EXPECT_EQ(tables, 2);
}

TEST(JpegWriter, EmptySheetGivesNoDataAndOtherFormatsAreRefused) {
  EXPECT_TRUE(EncodeJpeg(Bitmap(0, 5), 85).empty());
  EXPECT_TRUE(EncodeJpeg(Bitmap(), 85).empty());
  EXPECT_THROW(EncodeJpeg(Bitmap(4, 4, PixelFormat::Indexed8), 85), AssertionFailure);
}

TEST(JpegWriter, LibjpegErrorsBecomeTheirMessageNumber) {
  // libjpeg refuses pictures wider than kMaxJpegSide with
  // its image-too-big error, which must come back as an exception, not a crash.
  const Bitmap tooWide(kMaxJpegSide + 1, 1);
  try {
    EncodeJpeg(tooWide, 85);
    FAIL() << "no error";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().kind, ImagingFailure::EncoderFailure) << error.what();
    EXPECT_NE(error.fault().libraryCode, 0);
  }
}

// libjpeg's error exit is a jump: taken from inside a catch block it would
// leave the handler without ending it, and the caught exception would stay
// the current one for good.
TEST(JpegWriter, OutputThatFindsNoMemoryFailsAndLeavesNoExceptionCurrent) {
  constexpr std::size_t kFirstBuffer = 64 * 1024;
  const Bitmap small = PatternBitmap(16, 16, 3);
  const Bitmap large = PatternBitmap(300, 300, 3);
  ASSERT_GT(EncodeJpeg(large, 100).size(), kFirstBuffer);  // so its buffer has to grow
  const struct {
    const char* name;
    const Bitmap& sheet;
    std::size_t refusedFrom;
  } cases[] = {{"first buffer", small, kFirstBuffer}, {"growth", large, 2 * kFirstBuffer}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const test::AllocationCeiling ceiling(c.refusedFrom);
      EXPECT_THROW(EncodeJpeg(c.sheet, 100), std::bad_alloc);
    }
    EXPECT_EQ(std::current_exception(), nullptr);
    EXPECT_FALSE(EncodeJpeg(c.sheet, 100).empty());  // and the next encode works
  }
}

}  // namespace
}  // namespace tavistry
