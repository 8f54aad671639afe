// Fitting a window's frame into the screen's available area.
#include "ui/shared/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

struct PlacementCase {
  const char* name;
  QRect frame;  // where the frame is wanted, and its size
  QRect area;
  // The top-left corner the frame is expected to be moved to.
  QPoint placed;
};

class ScreenPlacement : public testing::TestWithParam<PlacementCase> {};

// Each axis moves only as far as it must: 640 - 497 = 143 and 512 - 468 = 44, and on the second
// screen 768 - 300 = 468. A frame that exactly touches the corner, at 783 + 497 = 1280, stays
// where it is. A frame larger than the area is pinned to the area's top-left.
TEST_P(ScreenPlacement, MovesTheFrameOnlyAsFarAsNeeded) {
  const PlacementCase& c = GetParam();
  const QPoint placed = FitFrameInArea(c.frame, c.area);
  // Checking x and y apart shows which axis failed.
  EXPECT_EQ(placed.x(), c.placed.x());
  EXPECT_EQ(placed.y(), c.placed.y());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPlacement,
    testing::Values(
        PlacementCase{"Fits", {277, 139, 497, 468}, {0, 0, 1280, 1024}, {277, 139}},
        PlacementCase{"TouchesTheCorner", {783, 556, 497, 468}, {0, 0, 1280, 1024}, {783, 556}},
        PlacementCase{"TooFarRightAndDown", {277, 139, 497, 468}, {0, 0, 640, 512}, {143, 44}},
        PlacementCase{"BelowAPanel", {277, 10, 497, 468}, {0, 30, 1280, 994}, {277, 30}},
        PlacementCase{"OnASecondScreen", {1500, 900, 400, 300}, {1280, 0, 1024, 768}, {1500, 468}},
        PlacementCase{"LargerThanTheArea", {277, 139, 1200, 900}, {0, 24, 800, 600}, {0, 24}}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tavistry
