// Cubic enlargement: positions, the fixed-point weight table, the worked
// examples along both axes, and enlargements past the 32-bit position limit.
#include <gtest/gtest.h>

#include "StretchTestSupport.h"
#include "imaging/resample/CubicEnlarge.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

using stretch::CubicWeights;
using stretch::CubicWeightsFor;
using stretch::EnlargePositionOf;
using test::GreyColumn;
using test::GreyRow;
using test::GreyValues;
using test::Values;

struct WeightRow {
  long double fraction;
  CubicWeights weights;
};

TEST(CubicEnlarge, WeightTable) {
  // Truncation toward zero leaves −3584.0 at −3583 and −4096.0 at −4095.
  const WeightRow rows[] = {
      {0.0L, {0, 65536, 0, 0}},
      {0.25L, {-3583, 53760, 17920, -2559}},
      {0.5L, {-4095, 36864, 36864, -4095}},
      {0.75L, {-2559, 17920, 53760, -3583}},
  };
  for (const WeightRow& row : rows) {
    EXPECT_EQ(CubicWeightsFor(row.fraction), row.weights)
        << "f = " << static_cast<double>(row.fraction);
  }
}

TEST(CubicEnlarge, WeightsHaveTheirSignsAndSumTo65536Plus0To3) {
  for (int step = 0; step < 1000; ++step) {
    const CubicWeights w = CubicWeightsFor(step / 1000.0L);
    EXPECT_LE(w[0], 0);
    EXPECT_GE(w[1], 0);
    EXPECT_GE(w[2], 0);
    EXPECT_LE(w[3], 0);
    const int sum = w[0] + w[1] + w[2] + w[3];
    EXPECT_GE(sum, 65536) << step;
    EXPECT_LE(sum, 65539) << step;
  }
}

TEST(CubicEnlarge, PositionsAreCornerAligned) {
  const int indices[] = {0, 0, 1, 1, 2, 2, 3};
  for (int i = 0; i < 7; ++i) {
    const stretch::EnlargePosition position = EnlargePositionOf(i, 4, 7);
    EXPECT_EQ(position.index, indices[i]) << i;
    EXPECT_EQ(position.fraction, i % 2 == 0 ? 0.0L : 0.5L) << i;
  }
}

struct EnlargeCase {
  const char* name;
  Values source;
  Values expected;
};

const EnlargeCase kEnlargeCases[] = {
    // linear in the first and last span, cubic in between, last pixel copied
    {"4 to 7", {10, 20, 30, 40}, {10, 15, 20, 25, 30, 35, 40}},
    // the cubic overshoots at the step and is clamped to 0 and 255
    {"6 to 11", {0, 0, 0, 255, 255, 255}, {0, 0, 0, 0, 0, 128, 255, 255, 255, 255, 255}},
    {"two pixels are linear throughout", {0, 100}, {0, 25, 50, 75, 100}},
    {"a linear tie rounds up", {0, 1}, {0, 1, 1}},
    {"three pixels are linear, never cubic", {0, 90, 180}, {0, 45, 90, 135, 180}},
    {"three pixels with a bend", {0, 200, 0}, {0, 100, 200, 100, 0}},
};

class EnlargeExamples : public ::testing::TestWithParam<EnlargeCase> {};

TEST_P(EnlargeExamples, Width) {
  const EnlargeCase& example = GetParam();
  const Bitmap source = GreyRow(example.source);
  Bitmap destination(static_cast<std::int32_t>(example.expected.size()), 1);
  EnlargeWidth(source, destination, nullptr);
  EXPECT_EQ(GreyValues(destination), example.expected);
}

TEST_P(EnlargeExamples, Height) {
  const EnlargeCase& example = GetParam();
  const Bitmap source = GreyColumn(example.source);
  Bitmap destination(1, static_cast<std::int32_t>(example.expected.size()));
  EnlargeHeight(source, destination, nullptr);
  EXPECT_EQ(GreyValues(destination), example.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnlargeExamples, ::testing::ValuesIn(kEnlargeCases),
                         test::CaseName());

// Where an output position falls on a source pixel the output is that pixel,
// at both ends and, with D − 1 a multiple of S − 1, at every step in between.
TEST(CubicEnlarge, OutputsOnSourcePixelsCopyThem) {
  const Bitmap source = test::RandomPicture(9, 7, 1);
  Bitmap wide(8 * 3 + 1, 7);
  EnlargeWidth(source, wide, nullptr);
  Bitmap tall(9, 6 * 4 + 1);
  EnlargeHeight(source, tall, nullptr);
  for (std::int32_t y = 0; y < 7; ++y) {
    for (std::int32_t x = 0; x < 9; ++x) {
      EXPECT_EQ(wide.colourAt(3 * x, y), source.colourAt(x, y));
      EXPECT_EQ(tall.colourAt(x, 4 * y), source.colourAt(x, y));
    }
  }
}

// (D − 1)·(S − 1) beyond 2^31: positions come from a 64-bit product and stay right.
TEST(CubicEnlarge, PositionsBeyondThirtyTwoBits) {
  constexpr std::int32_t kSource = 50000, kDestination = 50001;
  const stretch::EnlargePosition middle = EnlargePositionOf(25000, kSource, kDestination);
  EXPECT_EQ(middle.index, 24999);
  EXPECT_EQ(middle.fraction, 0.5L);

  Values ramp(kSource);
  for (std::int32_t j = 0; j < kSource; ++j)
    ramp[j] = (j * 7) % 256;
  Bitmap destination(kDestination, 1);
  EnlargeWidth(GreyRow(ramp), destination, nullptr);
  const Values out = GreyValues(destination);
  const CubicWeights half = CubicWeightsFor(0.5L);
  EXPECT_EQ(out[25000],
            stretch::CubicBlend(ramp[24998], ramp[24999], ramp[25000], ramp[25001], half));
  EXPECT_EQ(out.front(), ramp.front());
  EXPECT_EQ(out.back(), ramp.back());
}

}  // namespace
}  // namespace tavistry
