// FitInBox and ChooseJpegScale against worked examples.
#include "imaging/fitting/Fitting.h"

#include <gtest/gtest.h>

#include "imaging/ImagingError.h"
#include "support/JpegFixtures.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

// Holds the box, the source size, the size FitInBox must leave in the box variables, and whether
// it must report scaling.
struct FitCase {
  std::int32_t boxWidth, boxHeight, sourceWidth, sourceHeight;
  std::int32_t fittedWidth, fittedHeight;
  bool scaled;
};

class FitInBoxTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitInBoxTest, FitsWithoutEnlarging) {
  const FitCase& c = GetParam();
  std::int32_t width = c.boxWidth, height = c.boxHeight;
  // FitInBox overwrites the box with the fitted size and returns true only when the source had to
  // shrink. A smaller source keeps its own size, so 100 x 80 stays 100 x 80 in a 117 box.
  EXPECT_EQ(FitInBox(width, height, c.sourceWidth, c.sourceHeight), c.scaled);
  EXPECT_EQ(width, c.fittedWidth);
  EXPECT_EQ(height, c.fittedHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FitInBoxTest,
    testing::Values(FitCase{117, 117, 200, 150, 117, 87, true},
                    FitCase{480, 480, 1200, 1600, 360, 480, true},
                    FitCase{117, 117, 100, 80, 100, 80, false},
                    FitCase{117, 117, 117, 117, 117, 117, false},
                    FitCase{480, 480, 960, 960, 480, 480, true},  // tie: the height binds
                    FitCase{117, 117, 118, 50, 117, 49, true},    // 5850 div 118
                    FitCase{480, 480, 5000, 3, 480, 1, true},     // height 0 raised to 1
                    FitCase{480, 480, 3, 5000, 1, 480, true},     // width 0 raised to 1
                    FitCase{117, 117, 0, 0, 0, 0, false},         // an empty picture
                    FitCase{600, 600, 65500, 65499, 600, 599, true},
                    // Products beyond 32 bits: 600 * 2147483647 needs 64-bit arithmetic.
                    FitCase{600, 600, 2147483647, 2147483646, 600, 599, true}));

// Holds the size in the header, the target, the scale ChooseJpegScale must pick, and the size the
// picture then reports.
struct ScaleCase {
  std::int32_t width, height, targetWidth, targetHeight;
  JpegScale expected;
  std::int32_t reportedWidth, reportedHeight;
};

class ChooseJpegScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ChooseJpegScaleTest, PicksTheCoarsestScaleThatCovers) {
  const ScaleCase& c = GetParam();
  const test::TemporaryFolder directory;
  // Only the header matters here, so a small file announces the size.
  const auto file =
      test::WithFrameSize(test::MakeJpeg(16, 16, test::JpegLayout::Gray), c.width, c.height);
  Picture picture;
  picture.loadFromFile(directory.write("picture.jpg", file));
  // ChooseJpegScale sets the picture's own scale, so width and height afterwards report the header
  // size at that scale.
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
  const std::vector<std::uint8_t> icon{0, 0,  1, 0, 1, 0, 48, 40, 0, 0, 1,
                                       0, 32, 0, 0, 0, 0, 0,  22, 0, 0, 0};
  Picture picture;
  picture.loadFromFile(directory.write("icon.ico", icon));
  // For a kind other than JPEG, ChooseJpegScale leaves the scale at Full and the reported 48 x 40
  // unchanged.
  ChooseJpegScale(picture, 10, 10);
  EXPECT_EQ(picture.decodeScale(), JpegScale::Full);
  EXPECT_EQ(picture.width(), 48);
  EXPECT_EQ(picture.height(), 40);
}

TEST(ChooseJpegScale, ZeroByteJpegFailsAtTheFirstSizeQuery) {
  const test::TemporaryFolder directory;
  Picture picture;
  picture.loadFromFile(directory.write("empty.jpg", {}));
  // The full-scale size reads 0 x 0 without error. ChooseJpegScale needs the header and fails with
  // libjpeg's empty-input message.
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(picture.height(), 0);
  try {
    ChooseJpegScale(picture, 117, 117);
    FAIL() << "expected an error";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.what(), test::JpegErrorText(JERR_INPUT_EMPTY));
  }
}

}  // namespace
}  // namespace tavistry
