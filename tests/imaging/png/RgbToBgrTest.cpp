// The sixteen-pixels-a-step swap of red and blue against swapping each pixel on
// its own, for rows of every width around its steps, and the bytes after the
// row left alone.
#include "RgbToBgr.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tavistry {
namespace {

TEST(RgbToBgr, SwapsRedAndBlueOfEveryPixelAndNothingElse) {
  for (std::int32_t width = 0; width <= 70; ++width) {
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(width) + 16);
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<std::uint8_t>(i * 7 + 1);
    std::vector<std::uint8_t> expected = row;
    for (std::int32_t x = 0; x < width; ++x)
      std::swap(expected[3 * static_cast<std::size_t>(x)],
                expected[3 * static_cast<std::size_t>(x) + 2]);
    RgbToBgr(row.data(), width);
    EXPECT_EQ(row, expected) << "width " << width;
  }
}

}  // namespace
}  // namespace tavistry
