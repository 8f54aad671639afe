// A planned conversion applied to pictures: bit for bit what lcms gives by
// hand, for every pixel format, around a transparency key, and from several
// threads at once.
#include "imaging/colour/ColourConversion.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "LcmsReference.h"
#include "imaging/colour/ColourPlan.h"
#include "support/ColourProfileFixtures.h"

namespace tavistry {
namespace {

using test::ProfileBytes;

ColourPlan PlanFor(const ProfileBytes& profile, PictureColours colours = PictureColours::Rgb) {
  return PlanColourConversion(IccProfile{profile}, colours);
}

void ExpectSamePixels(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    for (std::int32_t x = 0; x < actual.width(); ++x)
      ASSERT_EQ(actual.colourAt(x, y), expected.colourAt(x, y)) << "at " << x << ", " << y;
  }
}

TEST(ColourConversion, RgbProfilesConvertAsLcmsDoes) {
  const Bitmap picture = test::VariedPicture(97, 61);
  for (const ProfileBytes& profile : {test::DisplayP3Profile(), test::AdobeRgbProfile()}) {
    const Bitmap expected = test::ConvertedByLcms(picture, profile, PictureColours::Rgb);
    EXPECT_GT(test::LargestDifference(expected, picture), 10);
    ExpectSamePixels(test::Applied(PlanFor(profile), picture), expected);
  }
}

TEST(ColourConversion, GrayProfileConvertsEachLevelAsLcmsDoes) {
  const ProfileBytes profile = test::GrayGamma22Profile();
  const ColourPlan plan = PlanFor(profile, PictureColours::Gray);
  const Bitmap levels = test::GrayLevelsPicture();
  const Bitmap expected = test::ConvertedByLcms(levels, profile, PictureColours::Gray);
  EXPECT_GT(test::LargestDifference(expected, levels), 5);
  ExpectSamePixels(test::Applied(plan, levels), expected);

  // The same levels as an 8-bit gray picture: its table converts.
  Bitmap indexed(256, 1, PixelFormat::Indexed8);
  std::vector<Rgb> grays;
  for (int level = 0; level < 256; ++level) {
    const auto value = static_cast<std::uint8_t>(level);
    grays.push_back({value, value, value});
    indexed.row(0)[level] = value;
  }
  indexed.setColourTable(grays);
  const Bitmap converted = test::Applied(plan, indexed);
  EXPECT_EQ(converted.pixelFormat(), PixelFormat::Indexed8);
  for (std::int32_t x = 0; x < 256; ++x)
    EXPECT_EQ(converted.colourAt(x, 0), expected.colourAt(x, 0)) << "level " << x;
}

// A small picture of format whose pixels use every index or mask bit the
// format has, with a colour table shorter than the indices reach.
Bitmap PictureOfFormat(PixelFormat format) {
  Bitmap picture(13, 5, format);
  if (IsIndexed(format))
    picture.setColourTable({{200, 30, 40}, {10, 220, 90}, {250, 250, 10}});
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    const std::size_t bytes = RowPixelBytes(picture.width(), format);
    for (std::size_t i = 0; i < bytes; ++i)
      picture.row(y)[i] = static_cast<std::uint8_t>(37 * i + 101 * static_cast<std::size_t>(y));
  }
  return picture;
}

TEST(ColourConversion, EveryFormatGetsTheColoursOfItsTwentyFourBitForm) {
  const ColourPlan plan = PlanFor(test::DisplayP3Profile());
  for (const PixelFormat format :
       {PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Indexed8, PixelFormat::Masked16,
        PixelFormat::Bgr24, PixelFormat::Masked32}) {
    SCOPED_TRACE(BitsPerPixel(format));
    const Bitmap picture = PictureOfFormat(format);
    Bitmap expected = picture;
    expected.convertTo24Bits();
    expected = test::Applied(plan, expected);

    const Bitmap converted = test::Applied(plan, picture);
    EXPECT_EQ(converted.pixelFormat(), IsIndexed(format) ? format : PixelFormat::Bgr24);
    ExpectSamePixels(converted, expected);
  }
}

TEST(ColourConversion, EmptyPictureStaysEmpty) {
  const Bitmap converted = test::Applied(PlanFor(test::DisplayP3Profile()), Bitmap());
  EXPECT_TRUE(converted.empty());
}

// Key pixels keep the key, and a colour the conversion would turn into the
// key is kept one step off it, so the same pixels stay undrawn.
TEST(ColourConversion, TransparencyKeyKeepsItsPixels) {
  const ProfileBytes profile = test::DisplayP3Profile();
  const ColourPlan plan = PlanFor(profile);
  const Bitmap varied = test::VariedPicture(40, 3);
  const Bitmap plain = test::ConvertedByLcms(varied, profile, PictureColours::Rgb);
  // The key is what pixel (20, 1) converts to; that pixel is no key itself.
  const Rgb key = plain.colourAt(20, 1);
  const Rgb landsOnKey = varied.colourAt(20, 1);
  ASSERT_NE(key, landsOnKey);

  Bitmap picture = varied;
  std::uint8_t* keyPixel = picture.row(0) + 3 * 7;
  keyPixel[0] = key.blue, keyPixel[1] = key.green, keyPixel[2] = key.red;
  picture.setTransparent(true);
  picture.setTransparentColour(key);
  const Bitmap converted = test::Applied(plan, picture);

  EXPECT_EQ(converted.colourAt(7, 0), key);
  EXPECT_EQ(
      converted.colourAt(20, 1),
      (Rgb{key.red, key.green, static_cast<std::uint8_t>(key.blue == 255 ? 254 : key.blue + 1)}));
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      if (picture.colourAt(x, y) != key && varied.colourAt(x, y) != landsOnKey) {
        EXPECT_EQ(converted.colourAt(x, y), plain.colourAt(x, y)) << "at " << x << ", " << y;
      }
    }
  }
  EXPECT_TRUE(converted.transparent());
  EXPECT_EQ(converted.transparentColour(), key);

  // The same colours as a table: the entries follow the same rule.
  Bitmap indexed(3, 1, PixelFormat::Indexed8);
  indexed.setColourTable({key, landsOnKey, varied.colourAt(10, 0)});
  for (std::uint8_t i = 0; i < 3; ++i)
    indexed.row(0)[i] = i;
  indexed.setTransparent(true);
  indexed.setTransparentColour(key);
  const Bitmap convertedTable = test::Applied(plan, indexed);
  EXPECT_EQ(convertedTable.colourAt(0, 0), key);
  EXPECT_EQ(convertedTable.colourAt(1, 0), converted.colourAt(20, 1));
  EXPECT_EQ(convertedTable.colourAt(2, 0), plain.colourAt(10, 0));
}

TEST(ColourConversion, ThreadsShareOneConversion) {
  const ColourPlan plan = PlanFor(test::AdobeRgbProfile());
  const ColourConversion& conversion = *test::ConversionOf(plan);
  const Bitmap picture = test::VariedPicture(200, 150);
  const Bitmap expected = test::Applied(plan, picture);

  std::vector<Bitmap> pictures(4, picture);
  std::vector<std::thread> threads;
  for (Bitmap& each : pictures)
    threads.emplace_back([&conversion, &each] { conversion.apply(each); });
  for (std::thread& thread : threads)
    thread.join();
  for (const Bitmap& each : pictures)
    ExpectSamePixels(each, expected);
}

}  // namespace
}  // namespace tavistry
