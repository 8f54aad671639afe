// The stretch driver: what it leaves alone, which passes it runs in which
// order (seen through progress), the thin path, the transparency key, output
// sizes and flat colours over a sweep, and a pass without work memory.
#include <gtest/gtest.h>

#include "StretchTestSupport.h"
#include "imaging/resample/StretchPasses.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

using test::Values;

// The callback is a plain function, so what it sees is kept here.
std::vector<int> gProgress;
void RecordProgress(std::int32_t percent) {
  gProgress.push_back(percent);
}

class StretchBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { gProgress.clear(); }
};

TEST_F(StretchBitmapTest, NullAndEmptyBitmapsAreLeftAlone) {
  StretchBitmap(nullptr, 5, 5, RecordProgress);
  Bitmap empty;
  StretchBitmap(&empty, 5, 5, RecordProgress);
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(gProgress.empty());
}

TEST_F(StretchBitmapTest, SameSizeLeavesPixelsAndReportsNothing) {
  Bitmap bitmap = test::RandomPicture(6, 4, 3);
  const Bitmap original = bitmap;
  StretchBitmap(&bitmap, 6, 4, RecordProgress);
  EXPECT_TRUE(test::SamePixels(bitmap, original));
  EXPECT_TRUE(gProgress.empty());
}

TEST_F(StretchBitmapTest, PaletteBitmapBecomes24BitWithTheSameColours) {
  Bitmap bitmap(3, 2, PixelFormat::Indexed8, Bitmap::Fill::Zero);
  bitmap.setColourTable({{1, 2, 3}, {250, 128, 7}});
  bitmap.row(1)[2] = 1;
  StretchBitmap(&bitmap, 3, 2, RecordProgress);
  EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
  EXPECT_TRUE(bitmap.colourTable().empty());
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(bitmap.colourAt(2, 1), (Rgb{250, 128, 7}));
}

struct ProgressCase {
  std::int32_t width, height, newWidth, newHeight;
  std::vector<int> progress;
};

TEST_F(StretchBitmapTest, ProgressShowsWhichAxesRan) {
  const ProgressCase cases[] = {
      {10, 10, 20, 10, {0}},  {10, 10, 5, 10, {0}},     {10, 10, 10, 5, {50}},
      {10, 10, 10, 20, {50}}, {10, 10, 20, 5, {0, 50}}, {10, 10, 5, 20, {0, 50}},
      {1, 5, 3, 3, {}},       {5, 1, 5, 1, {}},         {100, 50, 1, 50, {0}},
  };
  for (const ProgressCase& c : cases) {
    gProgress.clear();
    Bitmap bitmap = test::RandomPicture(c.width, c.height, 5);
    StretchBitmap(&bitmap, c.newWidth, c.newHeight, RecordProgress);
    EXPECT_EQ(gProgress, c.progress)
        << c.width << "x" << c.height << " -> " << c.newWidth << "x" << c.newHeight;
    EXPECT_EQ(bitmap.width(), c.newWidth);
    EXPECT_EQ(bitmap.height(), c.newHeight);
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
  }
}

// The width is always done first: the vertical pass sees rows of the new width.
TEST_F(StretchBitmapTest, WidthBeforeHeight) {
  for (const auto& [newWidth, newHeight] : {std::pair{20, 5}, std::pair{4, 9}}) {
    const Bitmap source = test::RandomPicture(10, 7, 11);
    Bitmap wide(newWidth, 7);
    if (newWidth > 10) {
      EnlargeWidth(source, wide, nullptr);
    } else {
      ReduceWidth(source, wide, nullptr);
    }
    Bitmap expected(newWidth, newHeight);
    if (newHeight > 7) {
      EnlargeHeight(wide, expected, nullptr);
    } else {
      ReduceHeight(wide, expected, nullptr);
    }
    Bitmap bitmap = source;
    StretchBitmap(&bitmap, newWidth, newHeight);
    EXPECT_TRUE(test::SamePixels(bitmap, expected)) << newWidth << "x" << newHeight;
  }
}

TEST_F(StretchBitmapTest, RowReducedToOnePixelIsItsRoundedMean) {
  Bitmap bitmap = test::MakePicture(100, 50, [](std::int32_t x, std::int32_t y) {
    return test::Grey(y == 0 ? (x < 50 ? 0 : 1) : (x + y) % 256);
  });
  StretchBitmap(&bitmap, 1, 50);
  EXPECT_EQ(bitmap.colourAt(0, 0), test::Grey(1));  // mean 0.5 rounds up
  for (std::int32_t y = 1; y < 50; ++y) {
    int sum = 0;
    for (int x = 0; x < 100; ++x)
      sum += (x + y) % 256;
    EXPECT_EQ(bitmap.colourAt(0, y), test::Grey((sum + 50) / 100)) << y;
  }
}

TEST_F(StretchBitmapTest, TransparencyKeySurvivesThePassesButNotTheThinPath) {
  for (const auto& [width, height] : {std::pair{8, 6}, std::pair{1, 6}, std::pair{8, 1}}) {
    Bitmap bitmap = test::RandomPicture(width, height, 2);
    bitmap.setTransparent(true);
    bitmap.setTransparentColour({1, 2, 3});
    StretchBitmap(&bitmap, 13, 4);
    const bool thin = width == 1 || height == 1;
    EXPECT_EQ(bitmap.transparent(), !thin) << width << "x" << height;
    EXPECT_EQ(bitmap.transparentColour(), thin ? Rgb{} : (Rgb{1, 2, 3}));
  }
}

TEST_F(StretchBitmapTest, OnePixelPictureFillsAnySize) {
  Bitmap bitmap = test::MakePicture(1, 1, [](auto, auto) { return Rgb{77, 0, 255}; });
  StretchBitmap(&bitmap, 7, 2, RecordProgress);
  EXPECT_TRUE(gProgress.empty());
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 7; ++x)
      EXPECT_EQ(bitmap.colourAt(x, y), (Rgb{77, 0, 255}));
  }
}

// Over a sweep of size pairs, growing and shrinking on either axis, the
// result has exactly the size asked for and a flat picture stays exactly flat.
TEST_F(StretchBitmapTest, FlatStaysFlatAndSizesAreExact) {
  const std::int32_t sizes[] = {1, 2, 3, 4, 5, 7, 10, 16, 31, 64, 129, 300};
  const Rgb colours[] = {{0, 0, 0}, {255, 255, 255}, {1, 128, 254}, {200, 17, 99}};
  for (const std::int32_t from : sizes) {
    for (const std::int32_t to : sizes) {
      for (const Rgb colour : colours) {
        Bitmap bitmap = test::MakePicture(from, 5, [&](auto, auto) { return colour; });
        StretchBitmap(&bitmap, to, from);
        ASSERT_EQ(bitmap.width(), to);
        ASSERT_EQ(bitmap.height(), from);
        for (std::int32_t y = 0; y < bitmap.height(); ++y) {
          for (std::int32_t x = 0; x < bitmap.width(); ++x) {
            ASSERT_EQ(bitmap.colourAt(x, y), colour)
                << from << " -> " << to << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST_F(StretchBitmapTest, TargetBelowOneIsRefusedBeforeAnyChange) {
  Bitmap bitmap = test::RandomPicture(4, 4, 9);
  const Bitmap original = bitmap;
  EXPECT_THROW(StretchBitmap(&bitmap, 0, 4), std::invalid_argument);
  EXPECT_THROW(StretchBitmap(&bitmap, 4, -3), std::invalid_argument);
  EXPECT_TRUE(test::SamePixels(bitmap, original));
}

// A pass that gets no work memory writes nothing; the driver then leaves that
// axis resized with the old pixels at the top-left and white in new area, and
// goes on with the other axis.
TEST_F(StretchBitmapTest, PassWithoutWorkMemoryLeavesAPlainResize) {
  Bitmap bitmap = test::RandomPicture(4, 4, 8);
  Bitmap expected = bitmap;
  expected.setSize(6, 2);
  test::RefusingMemory noMemory(0);
  stretch::StretchBitmapUsing(&bitmap, 6, 2, RecordProgress, noMemory);
  EXPECT_TRUE(test::SamePixels(bitmap, expected));
  EXPECT_EQ(gProgress, (std::vector<int>{0, 50}));
}

// Each pass reports progress first, and when one of its tables is refused it
// releases what it already had (checked by the leak sanitizer) and writes nothing.
TEST_F(StretchBitmapTest, PassesWithoutWorkMemoryWriteNothing) {
  using Pass = stretch::PassOutcome (*)(const Bitmap&, Bitmap&, TStretchProgress,
                                        std::pmr::memory_resource&);
  struct Case {
    Pass pass;
    std::int32_t width, height;
    int progress;
  };
  const Case cases[] = {{stretch::RunEnlargeWidth, 9, 5, 0},
                        {stretch::RunEnlargeHeight, 5, 9, 50},
                        {stretch::RunReduceWidth, 3, 5, 0},
                        {stretch::RunReduceHeight, 5, 3, 50}};
  const Bitmap source = test::RandomPicture(5, 5, 4);
  for (const Case& c : cases) {
    for (int failAt = 0; failAt < 2; ++failAt) {
      gProgress.clear();
      Bitmap destination(c.width, c.height, PixelFormat::Bgr24, Bitmap::Fill::Zero);
      test::RefusingMemory memory(failAt);
      const stretch::PassOutcome outcome = c.pass(source, destination, RecordProgress, memory);
      if (failAt == 0) {
        EXPECT_EQ(outcome, stretch::PassOutcome::NoWorkMemory);
      }
      if (outcome == stretch::PassOutcome::NoWorkMemory) {
        EXPECT_EQ(test::ChannelValues(destination, 0), Values(c.width * c.height, 0));
      }
      EXPECT_EQ(gProgress, std::vector<int>{c.progress});
    }
  }
}

TEST_F(StretchBitmapTest, PassesRefuseMismatchedBitmaps) {
  const Bitmap source = test::RandomPicture(5, 5, 4);
  Bitmap wrongHeight(9, 4);
  EXPECT_THROW(EnlargeWidth(source, wrongHeight, nullptr), std::invalid_argument);
  Bitmap notSmaller(5, 5);
  EXPECT_THROW(ReduceHeight(source, notSmaller, nullptr), std::invalid_argument);
  Bitmap palette(3, 5, PixelFormat::Indexed8);
  EXPECT_THROW(ReduceWidth(source, palette, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace tavistry
