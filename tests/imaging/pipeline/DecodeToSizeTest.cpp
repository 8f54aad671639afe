// DecodeToSize under both rules: the JPEG scale chosen from the size asked
// for (a box picks a finer scale than the size fitted into it would), a
// picture that fits a box kept as decoded, and an exact size always reached in
// 24 bits, enlarging if it must; each against the copy at that scale, stretched
// where the rule stretches.
#include "imaging/pipeline/DecodeToSize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "imaging/resample/StretchUtils.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::JpegLayout;

void ExpectSameBitmap(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.pixelFormat(), expected.pixelFormat());
  EXPECT_EQ(actual.colourTable(), expected.colourTable());
  const std::size_t bytes = RowPixelBytes(actual.width(), actual.pixelFormat());
  for (std::int32_t y = 0; y < actual.height(); ++y)
    ASSERT_EQ(std::memcmp(actual.row(y), expected.row(y), bytes), 0) << "row " << y;
  EXPECT_EQ(actual.transparent(), expected.transparent());
  EXPECT_EQ(actual.transparentColour(), expected.transparentColour());
}

struct SizeCase {
  std::string file;
  std::int32_t width, height;  // the box, or the exact size
  SizeRule rule;
  JpegScale scale;  // what the picture is decoded at
  bool stretched;   // whether the decode is stretched to the size below
  std::int32_t resultWidth, resultHeight;
  std::optional<PixelFormat> format;  // nothing: whatever the copy has
};

TEST(DecodeToSize, ChoosesTheScaleFitsAndStretchesByItsRule) {
  const test::TemporaryFolder folder;
  folder.write("wide.jpg", test::MakeJpeg(1000, 300, JpegLayout::Ycc420));
  folder.write("photo.jpg", test::MakeJpeg(400, 300, JpegLayout::Ycc420));
  folder.write("small-gray.jpg", test::MakeJpeg(60, 40, JpegLayout::Gray));
  test::PngRecipe gray = test::MakePngRecipe(30, 20, 0, 8, false);
  gray.samples = test::PatternSamples(gray);
  folder.write("gray.png", test::WritePng(gray));
  folder.write("empty.bmp", {});

  using enum SizeRule;
  const SizeCase cases[] = {
      // 1000 x 300 at 1/2 fits the box as 117 x 35; 1/8 (125 x 38) would cover
      // 117 x 35 but not the box.
      {"wide.jpg", 117, 117, FitIntoBox, JpegScale::Half, true, 117, 35, PixelFormat::Bgr24},
      {"wide.jpg", 117, 35, Exact, JpegScale::Eighth, true, 117, 35, PixelFormat::Bgr24},
      {"photo.jpg", 120, 90, Exact, JpegScale::Half, true, 120, 90, PixelFormat::Bgr24},
      // Pictures that fit the box keep their own size and pixel format.
      {"small-gray.jpg", 117, 117, FitIntoBox, JpegScale::Full, false, 60, 40,
       PixelFormat::Indexed8},
      {"gray.png", 117, 117, FitIntoBox, JpegScale::Full, false, 30, 20, PixelFormat::Indexed8},
      // An exact size is reached in 24 bits, even the picture's own or a larger one.
      {"gray.png", 30, 20, Exact, JpegScale::Full, true, 30, 20, PixelFormat::Bgr24},
      {"gray.png", 45, 40, Exact, JpegScale::Full, true, 45, 40, PixelFormat::Bgr24},
      {"small-gray.jpg", 60, 40, Exact, JpegScale::Full, true, 60, 40, PixelFormat::Bgr24},
      {"empty.bmp", 117, 117, FitIntoBox, JpegScale::Full, false, 0, 0, std::nullopt},
      {"empty.bmp", 5, 5, Exact, JpegScale::Full, false, 0, 0, std::nullopt},  // comes back empty
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.file + " to " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.rule == Exact ? " exactly" : " as a box"));
    const std::string path = folder.file(c.file);
    Picture picture;
    picture.loadFromFile(path);
    const Bitmap result = DecodeToSize(picture, c.width, c.height, c.rule);
    EXPECT_EQ(picture.decodeScale(), c.scale);
    EXPECT_EQ(result.width(), c.resultWidth);
    EXPECT_EQ(result.height(), c.resultHeight);
    if (c.format) {
      EXPECT_EQ(result.pixelFormat(), *c.format);
    }

    Picture reference;
    reference.loadFromFile(path);
    reference.setDecodeScale(c.scale);
    Bitmap expected;
    reference.copyTo(expected);
    if (c.stretched)
      StretchBitmap(&expected, c.resultWidth, c.resultHeight);
    ExpectSameBitmap(result, expected);
  }
}

}  // namespace
}  // namespace tavistry
