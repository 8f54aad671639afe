// Boxes beyond the window's slider (the command line takes up to 4000 pixels)
// go through the same fitting, JPEG scale choice and resampling as a box of
// 600: each picture gets the size FitInBox gives, the scale that covers it,
// and pixels that follow the picture's smooth gradient, with no product
// overflowing at 4000; the sheet at a bigger box, reduced to the box of 600,
// is the sheet at 600 within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/decode/Picture.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/pipeline/ChooseJpegScale.h"
#include "imaging/resample/StretchUtils.h"
#include "sheet/SheetComposer.h"
#include "support/BmpFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::TemporaryFolder;
using test::WriteBytes;

// Blue grows from left to right, green from top to bottom, red is even: what
// any resampling of it gives is known at every pixel.
Rgb GradientAt(double x, double y) {
  return {128, static_cast<std::uint8_t>(std::lround(255 * y)),
          static_cast<std::uint8_t>(std::lround(255 * x))};
}

Bitmap GradientBitmap(std::int32_t width, std::int32_t height) {
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      test::SetPixel(bitmap, x, y,
                     GradientAt(x / std::max(1.0, width - 1.0), y / std::max(1.0, height - 1.0)));
    }
  }
  return bitmap;
}

// The largest difference of the sheet from the gradient, each output pixel
// compared at the place of the source its centre comes from, away from the
// outermost pixels (where area averages and the cubic's ends differ most).
int LargestDeviation(const Bitmap& sheet) {
  int largest = 0;
  const std::int32_t border = 2;
  for (std::int32_t y = border; y < sheet.height() - border; ++y) {
    for (std::int32_t x = border; x < sheet.width() - border; ++x) {
      const Rgb expected = GradientAt((x + 0.5) / sheet.width(), (y + 0.5) / sheet.height());
      const Rgb actual = test::PixelAt(sheet, x, y);
      largest = std::max({largest, std::abs(actual.red - expected.red),
                          std::abs(actual.green - expected.green),
                          std::abs(actual.blue - expected.blue)});
    }
  }
  return largest;
}

double MeanDifference(const Bitmap& a, const Bitmap& b) {
  double sum = 0;
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width() * 3; ++x)
      sum += std::abs(a.row(y)[x] - b.row(y)[x]);
  }
  return sum / (3.0 * a.width() * a.height());
}

struct BoxCase {
  std::int32_t box;
  std::int32_t width, height;  // the fitted size, as FitInBox gives it
  JpegScale scale;             // for a JPEG
};

struct PictureCase {
  const char* name;
  std::int32_t width, height;                  // of the file
  std::int32_t recordedWidth, recordedHeight;  // the size the slot recorded
  std::vector<BoxCase> boxes;
};

TEST(SheetBoxSize, BigBoxesFitScaleAndResampleAsTheBoxOf600Does) {
  const PictureCase cases[] = {
      // Fits every box: kept as it is.
      {"small.bmp",
       300,
       200,
       300,
       200,
       {{600, 300, 200, JpegScale::Full},
        {1200, 300, 200, JpegScale::Full},
        {4000, 300, 200, JpegScale::Full}}},
      // Reduced at 600 only, from a full-size decode (half would fall short).
      {"medium.jpg",
       1000,
       700,
       1000,
       700,
       {{600, 600, 420, JpegScale::Full},
        {1200, 1000, 700, JpegScale::Full},
        {4000, 1000, 700, JpegScale::Full}}},
      // Reduced at every box, from the coarsest decode that covers it.
      {"big.jpg",
       4800,
       3200,
       4800,
       3200,
       {{600, 600, 400, JpegScale::Eighth},
        {1200, 1200, 800, JpegScale::Quarter},
        {4000, 4000, 2666, JpegScale::Full}}},
      {"tall.bmp",
       90,
       5000,
       90,
       5000,
       {{600, 10, 600, JpegScale::Full},
        {1200, 21, 1200, JpegScale::Full},
        {4000, 72, 4000, JpegScale::Full}}},
      // Recorded at 4000 x 3000 but replaced by a tenth of that before it is
      // drawn: drawn at the planned size, enlarged by the cubic passes.
      {"replaced.bmp",
       400,
       300,
       4000,
       3000,
       {{600, 600, 450, JpegScale::Full},
        {1200, 1200, 900, JpegScale::Full},
        {4000, 4000, 3000, JpegScale::Full}}},
  };
  const TemporaryFolder folder;
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(c.name);
    const Bitmap gradient = GradientBitmap(c.width, c.height);
    const bool jpeg = std::string(c.name).ends_with(".jpg");
    WriteBytes(path, jpeg ? EncodeJpeg(gradient, 95) : test::BmpFileOf(gradient));
    const std::vector<SlotRecord> slots{{path, c.recordedWidth, c.recordedHeight}};

    std::optional<Bitmap> atSmallestBox;
    for (const BoxCase& box : c.boxes) {
      SCOPED_TRACE("box " + std::to_string(box.box));
      const std::optional<ComposedSheet> composed = ComposeSheet(slots, box.box, 0);
      ASSERT_TRUE(composed.has_value());
      EXPECT_TRUE(composed->failures.empty());
      const Bitmap& sheet = composed->sheet;
      ASSERT_EQ(sheet.width(), box.width);
      ASSERT_EQ(sheet.height(), box.height);
      if (jpeg) {
        Picture picture;
        picture.loadFromFile(path);
        ChooseJpegScale(picture, box.width, box.height);
        EXPECT_EQ(picture.decodeScale(), box.scale);
      }
      // JPEG's own error on a gradient stays within a few levels.
      EXPECT_LE(LargestDeviation(sheet), jpeg ? 6 : 3);

      if (!atSmallestBox) {
        atSmallestBox = sheet;
        continue;
      }
      Bitmap reduced = sheet;
      StretchBitmap(&reduced, atSmallestBox->width(), atSmallestBox->height());
      EXPECT_LE(MeanDifference(reduced, *atSmallestBox), 1.0);
    }
  }
}

}  // namespace
}  // namespace tavistry
