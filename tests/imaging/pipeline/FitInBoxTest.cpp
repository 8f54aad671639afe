// FitInBox against worked examples: boxes that bind either side, ties, sources
// that fit, thin and empty sources, and products beyond 32 bits.
#include "imaging/pipeline/FitInBox.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

struct FitCase {
  std::int32_t boxWidth, boxHeight, sourceWidth, sourceHeight;
  std::int32_t fittedWidth, fittedHeight;
  bool scaled;
};

class FitInBoxTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitInBoxTest, FitsWithoutEnlarging) {
  const FitCase& c = GetParam();
  std::int32_t width = c.boxWidth, height = c.boxHeight;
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

}  // namespace
}  // namespace tavistry
