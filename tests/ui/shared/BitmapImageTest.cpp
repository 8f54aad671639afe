// ToOpaqueImage: every pixel format shows its own colours, the transparency key
// is ignored, and the bitmap itself is left as it was.
#include "ui/shared/BitmapImage.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

// The bytes are stored as blue, green, red, and the expected qRgb takes them as red, green, blue:
// pixel (2, 1) holds 20, 101, 203 and must read as qRgb(203, 101, 20).
TEST(BitmapImage, ShowsTwentyFourBitPixelsExactly) {
  Bitmap bitmap(3, 2, PixelFormat::Bgr24, Bitmap::Fill::Zero);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 3; ++x) {
      std::uint8_t* pixel = bitmap.row(y) + 3 * x;
      pixel[0] = static_cast<std::uint8_t>(10 * x);       // blue
      pixel[1] = static_cast<std::uint8_t>(100 + y);      // green
      pixel[2] = static_cast<std::uint8_t>(200 + x + y);  // red
    }
  }
  bitmap.setTransparent(true);
  // The transparency key is the colour of pixel (0, 0), yet that pixel must still show its own
  // colour and the image must have no alpha.
  bitmap.setTransparentColour(bitmap.colourAt(0, 0));

  const QImage image = ToOpaqueImage(bitmap);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_FALSE(image.hasAlphaChannel());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(image.pixel(x, y), qRgb(200 + x + y, 100 + y, 10 * x)) << x << "," << y;
    }
  }
}

TEST(BitmapImage, ResolvesAColourTableOnACopy) {
  Bitmap bitmap(2, 1, PixelFormat::Indexed8, Bitmap::Fill::Zero);
  bitmap.setColourTable({Rgb{1, 2, 3}, Rgb{250, 128, 7}});
  // Pixel 0 keeps its zero fill and so takes table entry 0; pixel 1 is set to index 1.
  bitmap.row(0)[1] = 1;
  const QImage image = ToOpaqueImage(bitmap);
  EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(image.pixel(1, 0), qRgb(250, 128, 7));
  EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Indexed8) << "the bitmap itself is unchanged";
}

TEST(BitmapImage, EmptyBitmapGivesANullImage) {
  // A default-constructed bitmap has no pixels, so the result is a null image rather than an empty
  // image of some size.
  EXPECT_TRUE(ToOpaqueImage(Bitmap()).isNull());
}

}  // namespace
}  // namespace tavistry
