// nclx descriptions: which code points mean sRGB, which convert (checked
// against profiles built here from the standards' own numbers), and which are
// drawn as stored with a warning.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "LcmsReference.h"
#include "imaging/colour/ColourPlan.h"
#include "support/ColourProfileFixtures.h"

namespace tavistry {
namespace {

using test::ProfileBytes;

// This is the white point of every reference profile, the gray one included.
constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
// Gives the red, green and blue chromaticities as xyY, in the order cmsCreateRGBProfile takes
// them.
constexpr cmsCIExyYTRIPLE kBt709{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
constexpr cmsCIExyYTRIPLE kBt2020{{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}};
constexpr cmsCIExyYTRIPLE kDisplayP3{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};

// The BT.709 camera encoding undone, sampled from its formula.
double Bt709Linear(double v) {
  // Below 4.5 × 0.018 = 0.081 the curve is linear, so 0.05 gives 0.05 / 4.5 ≈ 0.0111. Above it the
  // power segment applies.
  return v < 4.5 * 0.018 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1 / 0.45);
}

// Linear up to 0.04045. For 0.5 the power segment gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
double SrgbLinear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// A profile of those primaries (gray without them) and a 4096-entry curve
// sampled from linear.
ProfileBytes ReferenceProfile(const cmsCIExyYTRIPLE* primaries, double (*linear)(double)) {
  // Entry i samples linear at i / 4095, so the first entry is linear(0) and the last is linear(1).
  std::array<cmsFloat32Number, 4096> table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<cmsFloat32Number>(linear(static_cast<double>(i) / (table.size() - 1)));
  cmsToneCurve* curve = cmsBuildTabulatedToneCurveFloat(nullptr, table.size(), table.data());
  // One curve object serves all three channels, and it is freed only after the profile is closed.
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = primaries == nullptr ? cmsCreateGrayProfile(&kD65, curve)
                                             : cmsCreateRGBProfile(&kD65, primaries, curves);
  // The first call, with a null buffer, only reports the size needed. The second writes the bytes
  // into a buffer of exactly that size.
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  ProfileBytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(curve);
  return bytes;
}

// Pure power curves with no linear segment: 0.5 becomes 0.5^2.2 ≈ 0.218.
double Gamma22(double v) {
  return std::pow(v, 2.2);
}
double Gamma28(double v) {
  return std::pow(v, 2.8);
}

// Says which alternative of the plan a case expects: the sRGB marker, a conversion, or a warning.
enum class Outcome { Srgb, Converts, Warns };

// Describes one code point pair and its outcome. reference is filled only for Converts and warning
// only for Warns, and each is read only for its outcome.
struct NclxCase {
  std::uint16_t primaries;
  std::uint16_t transfer;
  PictureColours colours;
  Outcome outcome;
  // Converts: the profile whose conversion it must match within one level.
  std::function<ProfileBytes()> reference = nullptr;
  std::optional<ColourWarningKind> warning = std::nullopt;
};

constexpr auto kRgb = PictureColours::Rgb;
constexpr auto kGray = PictureColours::Gray;

// The reference lambdas run only when a case converts, so building the table builds no profile.
// The gray cases reuse pairs like those of RGB cases to show that their primaries are ignored.
const NclxCase kNclxCases[] = {
    {1, 13, kRgb, Outcome::Srgb},
    {2, 2, kRgb, Outcome::Srgb},
    {1, 2, kRgb, Outcome::Srgb},
    {2, 13, kRgb, Outcome::Srgb},
    {12, 13, kRgb, Outcome::Converts, test::DisplayP3Profile},
    {9, 13, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt2020, SrgbLinear); }},
    {12, 2, kRgb, Outcome::Converts, test::DisplayP3Profile},
    {1, 1, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt709, Bt709Linear); }},
    {1, 6, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt709, Bt709Linear); }},
    {9, 14, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt2020, Bt709Linear); }},
    {9, 15, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt2020, Bt709Linear); }},
    {2, 1, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt709, Bt709Linear); }},
    {1, 4, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kBt709, Gamma22); }},
    {12, 5, kRgb, Outcome::Converts, [] { return ReferenceProfile(&kDisplayP3, Gamma28); }},
    {9, 16, kRgb, Outcome::Warns, nullptr, ColourWarningKind::HighDynamicRange},
    {12, 18, kRgb, Outcome::Warns, nullptr, ColourWarningKind::HighDynamicRange},
    {5, 16, kRgb, Outcome::Warns, nullptr, ColourWarningKind::HighDynamicRange},
    {5, 13, kRgb, Outcome::Warns, nullptr, ColourWarningKind::UnknownColourDescription},
    {1, 8, kRgb, Outcome::Warns, nullptr, ColourWarningKind::UnknownColourDescription},
    {0, 13, kRgb, Outcome::Warns, nullptr, ColourWarningKind::UnknownColourDescription},
    {11, 1, kRgb, Outcome::Warns, nullptr, ColourWarningKind::UnknownColourDescription},
    // Gray pictures: the primaries do not count.
    {2, 13, kGray, Outcome::Srgb},
    {5, 2, kGray, Outcome::Srgb},
    {2, 4, kGray, Outcome::Converts, test::GrayGamma22Profile},
    {5, 1, kGray, Outcome::Converts, [] { return ReferenceProfile(nullptr, Bt709Linear); }},
    {1, 18, kGray, Outcome::Warns, nullptr, ColourWarningKind::HighDynamicRange},
    {1, 7, kGray, Outcome::Warns, nullptr, ColourWarningKind::UnknownColourDescription},
};

TEST(PlanColourConversion, NclxDescriptions) {
  // Both pictures are built once for all cases: RGB cases convert the 64 × 64 varied picture, and
  // gray cases convert the 256 levels.
  const Bitmap rgbPicture = test::VariedPicture(64, 64);
  const Bitmap grayPicture = test::GrayLevelsPicture();
  for (const NclxCase& test : kNclxCases) {
    SCOPED_TRACE(::testing::Message() << "primaries " << test.primaries << ", transfer "
                                      << test.transfer << (test.colours == kGray ? ", gray" : ""));
    // The last two fields are the same for every case, so only primaries and transfer vary.
    const NclxColours nclx{test.primaries, test.transfer, 6, false};
    const ColourPlan plan = PlanColourConversion(nclx, test.colours);
    switch (test.outcome) {
      case Outcome::Srgb:
        EXPECT_TRUE(std::holds_alternative<ColoursAreSrgb>(plan));
        break;
      case Outcome::Converts: {
        const Bitmap& picture = test.colours == kGray ? grayPicture : rgbPicture;
        // Converts with lcms directly against the case's own profile. Any sample of the plan's
        // result may differ from it by at most one level.
        const Bitmap expected = test::ConvertedByLcms(picture, test.reference(), test.colours);
        EXPECT_LE(test::LargestDifference(test::Applied(plan, picture), expected), 1);
        break;
      }
      case Outcome::Warns: {
        const auto* warning = std::get_if<ColourWarning>(&plan);
        // A failing ASSERT returns from the whole test body, so the remaining cases are skipped
        // too.
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->kind, test.warning);
        // The detail names both numbers, e.g. "primaries 9, transfer 16" for the first high
        // dynamic range case.
        EXPECT_EQ(warning->detail, "primaries " + std::to_string(test.primaries) + ", transfer " +
                                       std::to_string(test.transfer));
        break;
      }
    }
  }
}

}  // namespace
}  // namespace tavistry
