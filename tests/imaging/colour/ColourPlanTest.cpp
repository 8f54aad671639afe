// Which plan each kind of ICC profile gets: sRGB however written stays, the
// wide spaces convert, and profiles that cannot serve the picture are set
// aside with a warning of the right kind.
#include "imaging/colour/ColourPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "LcmsReference.h"
#include "support/ColourProfileFixtures.h"

namespace tavistry {
namespace {

using test::ProfileBytes;

// Each outcome names the alternative the plan must hold: Srgb expects ColoursAreSrgb, Converts
// expects ColourConversion, and Warns expects a ColourWarning.
enum class Outcome { Srgb, Converts, Warns };

// Keeps the first half of the bytes, rounding down, so a 501-byte profile keeps 250.
ProfileBytes Truncated(ProfileBytes bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// Appends 100 zero bytes after the profile; the case using it still expects a conversion.
ProfileBytes Padded(ProfileBytes bytes) {
  bytes.resize(bytes.size() + 100, 0);
  return bytes;
}

// The profile with its entry for tag in the tag directory renamed, so the
// tag is gone while every byte stays in place.
ProfileBytes WithoutTag(ProfileBytes bytes, const char (&tag)[5]) {
  // The ICC tag count is a big-endian 32-bit value at bytes 128 to 131, just after the 128-byte
  // header. The bytes are built up by hand, so no host byte order enters.
  const auto count =
      static_cast<std::size_t>(bytes[128] << 24 | bytes[129] << 16 | bytes[130] << 8 | bytes[131]);
  // Every entry whose signature matches is renamed, so a tag listed twice is removed in both
  // places.
  for (std::size_t entry = 0; entry < count; ++entry) {
    // Each directory entry is 12 bytes, with the signature first, so entry 2 starts at 132 + 24 =
    // 156. The offset and size fields that follow are left alone.
    std::uint8_t* signature = &bytes[132 + 12 * entry];
    if (std::equal(tag, tag + 4, signature))
      std::copy_n("zzzz", 4, signature);
  }
  return bytes;
}

// The profile is a function, so each case builds its own bytes when it runs. Only Warns cases set
// warning and detail.
struct ProfileCase {
  const char* name;
  std::function<ProfileBytes()> profile;
  PictureColours colours;
  Outcome outcome;
  std::optional<ColourWarningKind> warning = std::nullopt;
  std::string detail = {};
};

// The detail strings are prefixes of the warning text. Cases without one, such as the missing
// curves, check only the kind.
const ProfileCase kProfileCases[] = {
    {"lcms sRGB", test::LcmsSrgbProfile, PictureColours::Rgb, Outcome::Srgb},
    {"sRGB from primaries, v2", test::SrgbFromPrimariesProfile, PictureColours::Rgb, Outcome::Srgb},
    {"sRGB with table curves, v2", test::SrgbTableCurveProfile, PictureColours::Rgb, Outcome::Srgb},
    {"gray with the sRGB curve", test::GraySrgbCurveProfile, PictureColours::Gray, Outcome::Srgb},
    {"Display P3", test::DisplayP3Profile, PictureColours::Rgb, Outcome::Converts},
    {"Adobe RGB", test::AdobeRgbProfile, PictureColours::Rgb, Outcome::Converts},
    {"gray gamma 2.2", test::GrayGamma22Profile, PictureColours::Gray, Outcome::Converts},
    {"padding after the profile", [] { return Padded(test::DisplayP3Profile()); },
     PictureColours::Rgb, Outcome::Converts},
    {"CMYK on RGB", test::CmykProfile, PictureColours::Rgb, Outcome::Warns,
     ColourWarningKind::MismatchedProfile, "colour space CMYK"},
    {"RGB on gray", test::DisplayP3Profile, PictureColours::Gray, Outcome::Warns,
     ColourWarningKind::MismatchedProfile, "colour space RGB"},
    {"gray on RGB", test::GrayGamma22Profile, PictureColours::Rgb, Outcome::Warns,
     ColourWarningKind::MismatchedProfile, "colour space GRAY"},
    {"device link", test::RgbDeviceLinkProfile, PictureColours::Rgb, Outcome::Warns,
     ColourWarningKind::UnusableProfile, "profile class link"},
    {"no red curve", [] { return WithoutTag(test::DisplayP3Profile(), "rTRC"); },
     PictureColours::Rgb, Outcome::Warns, ColourWarningKind::UnusableProfile},
    {"no gray curve", [] { return WithoutTag(test::GrayGamma22Profile(), "kTRC"); },
     PictureColours::Gray, Outcome::Warns, ColourWarningKind::UnusableProfile},
    {"truncated", [] { return Truncated(test::DisplayP3Profile()); }, PictureColours::Rgb,
     Outcome::Warns, ColourWarningKind::DamagedProfile, "truncated: "},
    {"empty", [] { return ProfileBytes{}; }, PictureColours::Rgb, Outcome::Warns,
     ColourWarningKind::DamagedProfile, "0 bytes, shorter than a profile header"},
    {"not a profile", [] { return ProfileBytes(300, 0x41); }, PictureColours::Rgb, Outcome::Warns,
     ColourWarningKind::DamagedProfile, "no ICC profile signature"},
};

TEST(PlanColourConversion, IccProfiles) {
  for (const ProfileCase& test : kProfileCases) {
    SCOPED_TRACE(test.name);
    // The profile bytes move into IccProfile, and the picture's colours decide whether a gray or
    // RGB profile fits.
    const ColourPlan plan = PlanColourConversion(IccProfile{test.profile()}, test.colours);
    switch (test.outcome) {
      case Outcome::Srgb:
        EXPECT_TRUE(std::holds_alternative<ColoursAreSrgb>(plan));
        break;
      case Outcome::Converts:
        EXPECT_TRUE(std::holds_alternative<ColourConversion>(plan));
        break;
      case Outcome::Warns: {
        const auto* warning = std::get_if<ColourWarning>(&plan);
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->kind, test.warning);
        // The detail is compared as a prefix. An empty expected detail matches any text, which is
        // why the next check requires some text.
        EXPECT_EQ(warning->detail.substr(0, test.detail.size()), test.detail);
        EXPECT_FALSE(warning->detail.empty());
        break;
      }
    }
  }
}

// std::monostate stands for a picture with no colour description, which plans as sRGB for both RGB
// and gray pictures.
TEST(PlanColourConversion, NoDescriptionIsSrgb) {
  for (const PictureColours colours : {PictureColours::Rgb, PictureColours::Gray}) {
    EXPECT_TRUE(
        std::holds_alternative<ColoursAreSrgb>(PlanColourConversion(std::monostate{}, colours)));
  }
}

}  // namespace
}  // namespace tavistry
