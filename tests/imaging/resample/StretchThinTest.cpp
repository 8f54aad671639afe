// The bilinear path for pictures one pixel wide or high: worked examples along
// rows and columns, ties, sizes kept, the lost transparency key and the
// precondition.
#include <gtest/gtest.h>

#include "StretchTestSupport.h"
#include "imaging/ImagingError.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

using test::GreyColumn;
using test::GreyRow;
using test::GreyValues;
using test::Values;

// One table row: `name` becomes the test name through CaseName, `source` is the grey input and
// `expected` the grey output, whose length is also the target size.
struct ThinCase {
  const char* name;
  Values source;
  Values expected;
};

// Each row is checked both along a row and along a column, so both directions must give the same
// values.
const ThinCase kThinCases[] = {
    {"0 10 to 4, ties to even", {0, 10}, {0, 2, 8, 10}},
    {"0 100 200 to 5", {0, 100, 200}, {0, 40, 100, 160, 200}},
    {"7 200 to 1, tie to even", {7, 200}, {104}},
    {"shrinking samples, no averaging", {0, 10, 20, 30, 40, 50, 60, 70}, {15, 55}},
    // u of the middle pixel is stored as a double just below 0.5
    {"2 to 3, middle just below half", {0, 255}, {0, 127, 255}},
    {"same size is unchanged", {3, 1, 4, 1, 5}, {3, 1, 4, 1, 5}},
};

// The fixture holds no state of its own; each test reads its row through GetParam().
class ThinExamples : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinExamples, Row) {
  Bitmap bitmap = GreyRow(GetParam().source);
  // The target height stays 1, so only the width changes, to the length of `expected`.
  StretchThin(bitmap, static_cast<std::int32_t>(GetParam().expected.size()), 1);
  EXPECT_EQ(bitmap.height(), 1);
  EXPECT_EQ(GreyValues(bitmap), GetParam().expected);
}

TEST_P(ThinExamples, Column) {
  Bitmap bitmap = GreyColumn(GetParam().source);
  // The same case run down a column: the width stays 1 and the height takes the length of
  // `expected`.
  StretchThin(bitmap, 1, static_cast<std::int32_t>(GetParam().expected.size()));
  EXPECT_EQ(bitmap.width(), 1);
  EXPECT_EQ(GreyValues(bitmap), GetParam().expected);
}

// CaseName replaces every space and comma in a row's name with '_' to form the test name.
INSTANTIATE_TEST_SUITE_P(Cases, ThinExamples, ::testing::ValuesIn(kThinCases), test::CaseName());

TEST(StretchThin, OnePixelFillsAnySize) {
  Bitmap bitmap = test::MakePicture(1, 1, [](auto, auto) { return Rgb{9, 140, 251}; });
  StretchThin(bitmap, 5, 3);
  ASSERT_EQ(bitmap.width(), 5);
  ASSERT_EQ(bitmap.height(), 3);
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(bitmap.colourAt(x, y), (Rgb{9, 140, 251}));
  }
}

// Widening a column only copies each row's value across; the vertical values match the "0 100 200
// to 5" row case.
TEST(StretchThin, ColumnWidenedRepeatsEachRow) {
  Bitmap bitmap = GreyColumn({0, 100, 200});
  StretchThin(bitmap, 4, 5);
  const Values expected = {0, 40, 100, 160, 200};
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(bitmap.colourAt(x, y), test::Grey(expected[y]));
  }
}

// Each channel is resampled on its own: red, going 0 to 10, gives the same 0 2 8 10 as the first
// table case.
TEST(StretchThin, ChannelsAreIndependent) {
  Bitmap bitmap = test::MakePicture(2, 1, [](std::int32_t x, auto) {
    return x == 0 ? Rgb{0, 7, 250} : Rgb{10, 200, 0};
  });
  StretchThin(bitmap, 4, 1);
  EXPECT_EQ(test::ChannelValues(bitmap, 0), (Values{250, 188, 62, 0}));  // blue, ties to even
  EXPECT_EQ(test::ChannelValues(bitmap, 1), (Values{7, 55, 152, 200}));  // green
  EXPECT_EQ(test::ChannelValues(bitmap, 2), (Values{0, 2, 8, 10}));      // red
}

// Even at an unchanged size, a palette picture comes back as Bgr24 with no colour table, and its
// transparency flag and key are cleared.
TEST(StretchThin, PaletteInputComesBack24BitAndKeyIsLost) {
  Bitmap bitmap(3, 1, PixelFormat::Indexed8, Bitmap::Fill::Zero);
  bitmap.setColourTable({{10, 20, 30}, {200, 100, 0}});
  bitmap.row(0)[1] = 1;
  bitmap.setTransparent(true);
  bitmap.setTransparentColour({200, 100, 0});
  StretchThin(bitmap, 3, 1);
  EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
  EXPECT_TRUE(bitmap.colourTable().empty());
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(bitmap.colourAt(1, 0), (Rgb{200, 100, 0}));
  EXPECT_FALSE(bitmap.transparent());
  EXPECT_EQ(bitmap.transparentColour(), Rgb{});
}

// A zero width is refused with AssertionFailure before anything is changed, so the 0 x 4 size
// survives.
TEST(StretchThin, EmptyBitmapIsAnAssertionFailureAndStaysAsItWas) {
  Bitmap bitmap(0, 4);
  try {
    StretchThin(bitmap, 3, 3);
    FAIL() << "no exception";
  } catch (const AssertionFailure& error) {
    EXPECT_STREQ(error.what(), "Assertion failure");
  }
  EXPECT_EQ(bitmap.width(), 0);
  EXPECT_EQ(bitmap.height(), 4);
}

}  // namespace
}  // namespace tavistry
