// The decode forecast ranks pictures as their decodes actually compare on one
// core: a phone's HEIC above a camera-sized PNG, a 16-bit PNG above an 8-bit
// one of the same pixels, a PNG above a JPEG of the same bytes (reduced while
// it decodes); and whether one picture outlasts the rest on the other workers.
#include "sheet/DecodeCost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavistry {
namespace {

struct Forecast {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::uint64_t fileBytes;
};

double CostOf(const Forecast& picture) {
  SheetPlacement placement;
  placement.slot.source = PictureSource(std::string(picture.name));
  placement.slot.sourceWidth = picture.width;
  placement.slot.sourceHeight = picture.height;
  return ExpectedDecodeCost(placement, picture.fileBytes);
}

TEST(DecodeCost, RanksPicturesCostliestFirst) {
  // Costliest first, as measured.
  const std::vector<Forecast> ranked = {
      {"phone.HEIC", 4032, 3024, 4'700'000},   // 1.6 s
      {"phone.webp", 4032, 3024, 1'500'000},   // 0.4 s
      {"deep.png", 4000, 2500, 56'000'000},    // 16 bits a channel: 0.30 s
      {"camera.png", 6000, 4000, 51'000'000},  // 0.26 s
      {"camera.jpg", 6000, 4000, 9'700'000},   // 0.10 s
      {"small.png", 640, 480, 300'000},
  };
  std::vector<double> costs;
  for (auto it = ranked.rbegin(); it != ranked.rend(); ++it)
    costs.push_back(CostOf(*it));  // cheapest first, so the order must turn round
  const std::vector<std::size_t> order = CostliestFirst(costs);
  ASSERT_EQ(order.size(), ranked.size());
  for (std::size_t rank = 0; rank < order.size(); ++rank)
    EXPECT_EQ(order[rank], ranked.size() - 1 - rank) << ranked[rank].name;
}

TEST(DecodeCost, EqualCostsKeepTheirOrderAndUnknownSizesCostLittle) {
  EXPECT_EQ(CostliestFirst(std::vector<double>{5, 7, 5, 7}),
            (std::vector<std::size_t>{1, 3, 0, 2}));
  // A file whose size cannot be told, or a picture of no pixels.
  EXPECT_EQ(CostOf({"gone.png", 6000, 4000, 0}), 0.0);
  EXPECT_EQ(CostOf({"empty.heic", 0, 0, 100}), 0.0);
}

TEST(DecodeCost, OutlastsTheOthersOnlyWhenLongerThanTheirShare) {
  struct Case {
    std::vector<double> costs;
    std::size_t workers;
    bool outlasts;
  };
  const Case cases[] = {
      {{16, 1, 1, 1}, 2, true},   // a HEIC beside three JPEGs
      {{4, 4, 4, 4}, 2, false},   // four alike
      {{3, 1, 1, 1}, 2, false},   // as long as the rest: a tie is no reason
      {{7, 1, 1, 1}, 4, true},    // longer than the one each other worker gets
      {{16, 1, 1, 1}, 1, false},  // one worker: nobody to outlast
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutlastsTheOthers(c.costs, 0, c.workers), c.outlasts) << c.workers << " workers";
}

}  // namespace
}  // namespace tavistry
