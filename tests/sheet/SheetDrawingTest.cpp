// Drawing onto the sheet: opaque copies, the transparency key, clipping.
#include "sheet/SheetDrawing.h"

#include <gtest/gtest.h>

#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::PixelAt;
using test::SetPixel;
using test::SolidBitmap;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kNearGreen{0, 254, 0};

// A 3×2 picture drawn at column 1, row 2 covers sheet columns 1 to 3 and rows 2 to 3, so sheet
// pixel (2, 3) must equal picture pixel (1, 1), and every pixel outside that area must keep the
// new sheet's white.
TEST(SheetDrawing, CopiesPicturePixelsOneForOne) {
  Bitmap sheet(5, 4);
  const Bitmap picture = test::PatternBitmap(3, 2, 5);
  DrawPicture(sheet, picture, 1, 2);
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 2;
      EXPECT_EQ(PixelAt(sheet, x, y), inside ? PixelAt(picture, x - 1, y - 2) : kWhite)
          << x << ", " << y;
    }
  }
}

TEST(SheetDrawing, KeyColourStaysUndrawnAndOnlyExactly) {
  Bitmap sheet(3, 1);
  Bitmap picture = SolidBitmap(3, 1, kGreen);
  // The near-green pixel is one step away from the key in green only, so it shows that just an
  // exact match is left undrawn.
  SetPixel(picture, 1, 0, kNearGreen);
  SetPixel(picture, 2, 0, kRed);
  picture.setTransparent(true);
  picture.setTransparentColour(kGreen);
  DrawPicture(sheet, picture, 0, 0);
  // The key-coloured pixel draws nothing, so the white sheet shows through.
  EXPECT_EQ(PixelAt(sheet, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(sheet, 1, 0), kNearGreen);
  EXPECT_EQ(PixelAt(sheet, 2, 0), kRed);

  picture.setTransparent(false);  // the key colour alone means nothing
  // The same sheet is drawn over again: with transparency off, the green pixel is copied over the
  // white left by the first drawing.
  DrawPicture(sheet, picture, 0, 0);
  EXPECT_EQ(PixelAt(sheet, 0, 0), kGreen);
}

TEST(SheetDrawing, CutsOffWhatFallsOutsideTheSheet) {
  const Bitmap picture = SolidBitmap(4, 4, kRed);
  // The positions are partly off the top left, partly off the bottom right, off to the right,
  // wholly to the left and wholly below. At (-2, -3) the 4×4 picture spans columns -2 to 1 and
  // rows -3 to 0, so only sheet pixels (0, 0) and (1, 0) turn red.
  for (const auto& [column, row] :
       {std::pair{-2, -3}, std::pair{1, 1}, std::pair{3, 0}, std::pair{-10, 0}, std::pair{0, 99}}) {
    // A fresh sheet for each position keeps red from one position out of the next.
    Bitmap sheet(3, 2);
    DrawPicture(sheet, picture, column, row);
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) {
        const bool covered = x >= column && x < column + 4 && y >= row && y < row + 4;
        EXPECT_EQ(PixelAt(sheet, x, y), covered ? kRed : kWhite) << column << ", " << row;
      }
    }
  }
}

}  // namespace
}  // namespace tavistry
