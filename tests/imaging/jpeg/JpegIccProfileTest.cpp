// The ICC profile of a JPEG file's APP2 segments as its picture describes its
// colours: pieces joined by their numbers, whatever order or duplicates the
// file has them in, a missing piece leaving it short; none for a CMYK file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "imaging/io/MemorySource.h"
#include "imaging/jpeg/JpegFormat.h"
#include "support/ColourProfileFixtures.h"
#include "support/JpegFixtures.h"

namespace tavistry {
namespace {

using Payloads = std::vector<std::vector<std::uint8_t>>;

std::unique_ptr<EncodedPicture> Open(const std::vector<std::uint8_t>& file) {
  return OpenJpegPicture(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())));
}

// The profile bytes the picture describes its colours with; nothing without one.
std::optional<std::vector<std::uint8_t>> DescribedProfile(const std::vector<std::uint8_t>& file) {
  const ColourDescription description = Open(file)->colourDescription();
  if (const auto* icc = std::get_if<IccProfile>(&description))
    return icc->bytes;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(description));
  return std::nullopt;
}

struct SegmentCase {
  const char* name;
  // The payloads of the APP2 segments, made from the profile's pieces.
  Payloads (*arrange)(Payloads pieces);
  // What the picture describes, made from the profile.
  std::vector<std::uint8_t> (*expected)(const std::vector<std::uint8_t>& profile);
};

class JpegIccSegments : public testing::TestWithParam<SegmentCase> {};

TEST_P(JpegIccSegments, JoinInTheOrderOfTheirNumbers) {
  const test::ProfileBytes profile = test::DisplayP3Profile();
  constexpr std::size_t kPieceBytes = 100;  // several pieces of a small profile
  ASSERT_GT(profile.size(), 3 * kPieceBytes);
  const Payloads pieces = test::JpegIccSegments(profile, kPieceBytes);
  const auto file = test::WithApp2Segments(test::MakeJpeg(16, 8, test::JpegLayout::Ycc420),
                                           GetParam().arrange(pieces));
  const auto described = DescribedProfile(file);
  ASSERT_TRUE(described.has_value());
  EXPECT_EQ(*described, GetParam().expected(profile));
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, JpegIccSegments,
    testing::Values(SegmentCase{"inOrder", [](Payloads p) { return p; },
                                [](const std::vector<std::uint8_t>& profile) { return profile; }},
                    SegmentCase{"reversed",
                                [](Payloads p) {
                                  std::reverse(p.begin(), p.end());
                                  return p;
                                },
                                [](const std::vector<std::uint8_t>& profile) { return profile; }},
                    SegmentCase{"pieceTwice",
                                [](Payloads p) {
                                  p.insert(p.begin() + 2, p[1]);
                                  return p;
                                },
                                [](const std::vector<std::uint8_t>& profile) { return profile; }},
                    SegmentCase{"amongOtherApp2Segments",
                                [](Payloads p) {
                                  const std::string other = "FPXR";  // FlashPix data, also in APP2
                                  p.insert(p.begin() + 1,
                                           std::vector<std::uint8_t>(other.begin(), other.end()));
                                  return p;
                                },
                                [](const std::vector<std::uint8_t>& profile) { return profile; }},
                    SegmentCase{"secondPieceMissing",
                                [](Payloads p) {
                                  p.erase(p.begin() + 1);
                                  return p;
                                },
                                [](const std::vector<std::uint8_t>& profile) {
                                  std::vector<std::uint8_t> joined = profile;
                                  joined.erase(joined.begin() + 100, joined.begin() + 200);
                                  return joined;
                                }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(JpegIccProfile, WholeProfileInOneSegment) {
  const test::ProfileBytes profile = test::AdobeRgbProfile();
  const auto file =
      test::WithJpegIccProfile(test::MakeJpeg(16, 8, test::JpegLayout::Ycc420), profile);
  EXPECT_EQ(DescribedProfile(file), profile);
  EXPECT_EQ(Open(file)->colours(), PictureColours::Rgb);
}

TEST(JpegIccProfile, GrayFilesAreGray) {
  const test::ProfileBytes profile = test::GrayGamma22Profile();
  const auto file =
      test::WithJpegIccProfile(test::MakeJpeg(16, 8, test::JpegLayout::Gray), profile);
  EXPECT_EQ(DescribedProfile(file), profile);
  EXPECT_EQ(Open(file)->colours(), PictureColours::Gray);
}

TEST(JpegIccProfile, NoSegmentsNoDescription) {
  EXPECT_EQ(DescribedProfile(test::MakeJpeg(16, 8, test::JpegLayout::Ycc420)), std::nullopt);
}

// A CMYK picture is converted to RGB our own way, which its profile does not
// describe.
TEST(JpegIccProfile, FourComponentFilesDescribeNothing) {
  const std::uint8_t cmyk[4] = {255, 128, 0, 128};
  for (const bool ycck : {false, true}) {
    const auto file = test::WithJpegIccProfile(
        test::MakeFourComponentJpeg(16, 16, cmyk, ycck, true), test::CmykProfile());
    EXPECT_EQ(DescribedProfile(file), std::nullopt);
  }
}

}  // namespace
}  // namespace tavistry
