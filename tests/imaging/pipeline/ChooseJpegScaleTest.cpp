// ChooseJpegScale against worked examples, pictures other than JPEG, and a
// zero-byte JPEG.
#include "imaging/pipeline/ChooseJpegScale.h"

#include <gtest/gtest.h>

#include "imaging/ImagingError.h"
#include "support/JpegFixtures.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

// One worked example: the size the JPEG header announces, the target to cover, the scale expected,
// and the width and height the picture reports once that scale is set.
struct ScaleCase {
  std::int32_t width, height, targetWidth, targetHeight;
  JpegScale expected;
  std::int32_t reportedWidth, reportedHeight;
};

class ChooseJpegScaleTest : public testing::TestWithParam<ScaleCase> {};

// Each case expects the coarsest scale whose scaled size still reaches the target on both sides.
// 640 x 480 at 1/8 is 80 x 60, short of 117, so 1/4 (160 x 120) is chosen. 1001 at 1/8 reports
// 126, so scaled sides round up. 936 at 1/8 is exactly 117, which still covers. 5000 x 3 can't
// reach 117 in height at any scale and stays Full.
TEST_P(ChooseJpegScaleTest, PicksTheCoarsestScaleThatCovers) {
  const ScaleCase& c = GetParam();
  const test::TemporaryFolder directory;
  // Only the header matters here, so a small file announces the size.
  const auto file =
      test::WithFrameSize(test::MakeJpeg(16, 16, test::JpegLayout::Gray), c.width, c.height);
  Picture picture;
  picture.loadFromFile(directory.write("picture.jpg", file));
  ChooseJpegScale(picture, c.targetWidth, c.targetHeight);
  EXPECT_EQ(picture.decodeScale(), c.expected);
  EXPECT_EQ(picture.width(), c.reportedWidth);
  EXPECT_EQ(picture.height(), c.reportedHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ChooseJpegScaleTest,
    testing::Values(ScaleCase{1600, 1200, 117, 117, JpegScale::Eighth, 200, 150},
                    ScaleCase{640, 480, 117, 117, JpegScale::Quarter, 160, 120},
                    ScaleCase{1000, 1000, 480, 480, JpegScale::Half, 500, 500},
                    ScaleCase{800, 600, 480, 360, JpegScale::Full, 800, 600},
                    ScaleCase{1001, 1001, 126, 126, JpegScale::Eighth, 126, 126},
                    ScaleCase{5000, 3, 117, 117, JpegScale::Full, 5000, 3},
                    ScaleCase{936, 936, 117, 117, JpegScale::Eighth, 117, 117}));

TEST(ChooseJpegScale, LeavesOtherPicturesAlone) {
  const test::TemporaryFolder directory;
  // A small icon file, not a JPEG; the test expects its stated size read back untouched and the
  // scale left at Full.
  const std::vector<std::uint8_t> icon{0, 0,  1, 0, 1, 0, 48, 40, 0, 0, 1,
                                       0, 32, 0, 0, 0, 0, 0,  22, 0, 0, 0};
  Picture picture;
  picture.loadFromFile(directory.write("icon.ico", icon));
  ChooseJpegScale(picture, 10, 10);
  EXPECT_EQ(picture.decodeScale(), JpegScale::Full);
  EXPECT_EQ(picture.width(), 48);
  EXPECT_EQ(picture.height(), 40);
}

TEST(ChooseJpegScale, ZeroByteJpegFailsAtTheFirstSizeQuery) {
  const test::TemporaryFolder directory;
  Picture picture;
  // Loading zero bytes doesn't throw, and the size reads 0 x 0. The error comes only from
  // ChooseJpegScale, carrying libjpeg's JERR_INPUT_EMPTY code.
  picture.loadFromFile(directory.write("empty.jpg", {}));
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(picture.height(), 0);
  try {
    ChooseJpegScale(picture, 117, 117);
    // Reached only if ChooseJpegScale returns normally.
    FAIL() << "expected an error";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().libraryCode, JERR_INPUT_EMPTY);
  }
}

}  // namespace
}  // namespace tavistry
