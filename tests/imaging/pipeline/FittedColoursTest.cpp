// The colours DecodeToSize hands on: a picture whose file carries a profile
// of another space is converted once fitted, exactly as lcms called by hand
// converts the fitted picture; untagged and sRGB-tagged pictures, and any
// picture kept as stored, stay bit for bit; a profile that cannot serve
// leaves the colours as stored with its warning in the picture's warnings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LcmsReference.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "support/ColourProfileFixtures.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"

namespace tavistry {
namespace {

using test::JpegLayout;
using test::ProfileBytes;
using File = std::vector<std::uint8_t>;

// Whether the default decode must differ from the as-stored decode by an lcms conversion, or match
// it bit for bit.
enum class Expected { Converted, AsStored };

// One tagged or untagged file: how to build it, which profile and space the reference conversion
// uses, and the colour warning the picture must carry afterwards, if any.
struct ColourCase {
  const char* name;
  std::function<File()> file;
  ProfileBytes profile;  // what a converted picture is converted from
  // The space DecodeToSize reports through Picture::colours(), and the space lcms converts into
  // for the reference.
  PictureColours colours;
  Expected expected;
  // Empty for every case whose profile is used or absent; set only where the profile is refused.
  std::optional<ColourWarningKind> warning;
};

File ColourJpeg() {
  return test::MakeJpeg(64, 48, JpegLayout::Ycc420);
}
File GrayJpeg() {
  return test::MakeJpeg(64, 48, JpegLayout::Gray);
}
File PatternPng(int colourType) {
  test::PngRecipe recipe = test::MakePngRecipe(64, 48, colourType, 8);
  recipe.samples = test::PatternSamples(recipe);
  return test::WritePng(recipe);
}

// Keeps the first half of a profile's bytes, which the jpegTruncatedProfile case expects to be
// reported as DamagedProfile.
ProfileBytes Truncated(ProfileBytes profile) {
  profile.resize(profile.size() / 2);
  return profile;
}

std::vector<ColourCase> Cases() {
  using enum Expected;
  using enum PictureColours;
  const ProfileBytes p3 = test::DisplayP3Profile(), adobe = test::AdobeRgbProfile(),
                     gray22 = test::GrayGamma22Profile();
  // pieceBytes bounds how much of the profile goes into each JPEG segment. The 100-byte case
  // spreads the profile over many segments, and it must still convert.
  const auto jpegWith = [](ProfileBytes profile, std::size_t pieceBytes = 65519) {
    return [profile, pieceBytes] {
      return test::WithJpegIccProfile(ColourJpeg(), profile, pieceBytes);
    };
  };
  // colourType follows PNG's numbering: 0 gray, 2 RGB, 6 RGB with alpha.
  const auto pngWith = [](int colourType, ProfileBytes profile) {
    return
        [colourType, profile] { return test::WithPngIccProfile(PatternPng(colourType), profile); };
  };
  // Every case with an empty profile expects AsStored, so its profile field is never read.
  return {
      {"jpegDisplayP3", jpegWith(p3), p3, Rgb, Converted, std::nullopt},
      {"jpegAdobeRgb", jpegWith(adobe), adobe, Rgb, Converted, std::nullopt},
      {"jpegDisplayP3InSmallSegments", jpegWith(p3, 100), p3, Rgb, Converted, std::nullopt},
      {"grayJpegGamma22", [gray22] { return test::WithJpegIccProfile(GrayJpeg(), gray22); }, gray22,
       Gray, Converted, std::nullopt},
      {"jpegUntagged", ColourJpeg, {}, Rgb, AsStored, std::nullopt},
      {"jpegLcmsSrgb", jpegWith(test::LcmsSrgbProfile()), {}, Rgb, AsStored, std::nullopt},
      {"jpegSrgbTableCurves",
       jpegWith(test::SrgbTableCurveProfile()),
       {},
       Rgb,
       AsStored,
       std::nullopt},
      {"jpegCmykProfile",
       jpegWith(test::CmykProfile()),
       {},
       Rgb,
       AsStored,
       ColourWarningKind::MismatchedProfile},
      {"jpegTruncatedProfile",
       jpegWith(Truncated(p3)),
       {},
       Rgb,
       AsStored,
       ColourWarningKind::DamagedProfile},
      {"pngDisplayP3", pngWith(2, p3), p3, Rgb, Converted, std::nullopt},
      {"pngAlphaAdobeRgb", pngWith(6, adobe), adobe, Rgb, Converted, std::nullopt},
      {"grayPngGamma22", pngWith(0, gray22), gray22, Gray, Converted, std::nullopt},
      {"pngSrgbFromPrimaries",
       pngWith(2, test::SrgbFromPrimariesProfile()),
       {},
       Rgb,
       AsStored,
       std::nullopt},
      {"grayPngRgbProfile",
       pngWith(0, p3),
       {},
       Gray,
       AsStored,
       ColourWarningKind::MismatchedProfile},
      {"pngDeviceLink",
       pngWith(2, test::RgbDeviceLinkProfile()),
       {},
       Rgb,
       AsStored,
       ColourWarningKind::UnusableProfile},
  };
}

// Takes the bitmap by value so the caller's as-stored decode keeps its own pixel format.
Bitmap In24Bits(Bitmap bitmap) {
  bitmap.convertTo24Bits();
  return bitmap;
}

// Compares colour pixel by pixel through colourAt, so an indexed result can match a 24-bit
// reference.
void ExpectSameColours(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    for (std::int32_t x = 0; x < actual.width(); ++x)
      ASSERT_EQ(actual.colourAt(x, y), expected.colourAt(x, y)) << "at " << x << ", " << y;
  }
}

// Compares format, colour table and each row's pixel bytes, for cases that must come back
// unchanged.
void ExpectSameBits(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.pixelFormat(), expected.pixelFormat());
  EXPECT_EQ(actual.colourTable(), expected.colourTable());
  const std::size_t bytes = RowPixelBytes(actual.width(), actual.pixelFormat());
  for (std::int32_t y = 0; y < actual.height(); ++y)
    ASSERT_EQ(std::memcmp(actual.row(y), expected.row(y), bytes), 0) << "row " << y;
}

// A size and rule each case is decoded under, so both the shrink to an exact size and the
// kept-as-decoded box path are checked.
struct Fitting {
  const char* name;
  std::int32_t width, height;
  SizeRule rule;
};

// Shrunk to a planned size (the sheet), and kept as decoded in a box it fits
// (a thumbnail: gray pictures stay indexed and convert their table).
constexpr Fitting kFittings[] = {{"exact", 40, 30, SizeRule::Exact},
                                 {"box", 117, 117, SizeRule::FitIntoBox}};

class FittedColours : public testing::TestWithParam<ColourCase> {};

// Decodes the same bytes twice: once with ColourUse::AsStored as the baseline, and once with the
// default colour use. The second decode is then checked against the baseline, or against lcms
// applied to the baseline.
TEST_P(FittedColours, ConvertedAsLcmsConvertsTheFittedPicture) {
  const ColourCase& c = GetParam();
  const File file = c.file();
  for (const Fitting& fitting : kFittings) {
    SCOPED_TRACE(fitting.name);
    Picture stored;
    stored.loadFromMemory(file);
    const Bitmap asStored =
        DecodeToSize(stored, fitting.width, fitting.height, fitting.rule, ColourUse::AsStored);
    // The as-stored decode raises no colour warning, even for refused profiles, so warnings can
    // come only from the attempt to convert.
    EXPECT_FALSE(stored.warnings().colourWarning().has_value());

    Picture picture;
    picture.loadFromMemory(file);
    const Bitmap result = DecodeToSize(picture, fitting.width, fitting.height, fitting.rule);
    EXPECT_EQ(picture.colours(), c.colours);
    if (c.expected == Expected::AsStored) {
      ExpectSameBits(result, asStored);
    } else {
      // Conversion keeps the pixel format, so a gray picture kept as decoded stays indexed.
      EXPECT_EQ(result.pixelFormat(), asStored.pixelFormat());
      const Bitmap expected = test::ConvertedByLcms(In24Bits(asStored), c.profile, c.colours);
      // Requires some channel to move by more than 2, so a conversion that changed nothing cannot
      // pass.
      EXPECT_GT(test::LargestDifference(expected, In24Bits(asStored)), 2);
      ExpectSameColours(result, expected);
    }
    // Every refused profile must leave a warning with a non-empty detail; every other case must
    // leave none.
    const std::optional<ColourWarning>& warning = picture.warnings().colourWarning();
    ASSERT_EQ(warning.has_value(), c.warning.has_value());
    if (warning) {
      EXPECT_EQ(warning->kind, *c.warning);
      EXPECT_FALSE(warning->detail.empty());
    }
  }
}

// Names each instance after its case, so failures print the case name.
INSTANTIATE_TEST_SUITE_P(Profiles, FittedColours, testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavistry
