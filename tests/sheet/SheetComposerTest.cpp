// Drawing the sheet from real picture files: positions, centring, white
// margins, failed and empty slots, the transparency key, alpha over white,
// colour profiles.
#include "sheet/SheetComposer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/colour/ColourPlan.h"
#include "imaging/jpeg/JpegWriter.h"
#include "support/BmpFixtures.h"
#include "support/ColourProfileFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::BmpFileOf;
using test::PixelAt;
using test::PngFileOf;
using test::SolidBitmap;
using test::TemporaryFolder;
using test::WriteBytes;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// Each test gets its own temporary folder, so the file names used below never collide between
// tests.
class SheetComposerTest : public ::testing::Test {
 protected:
  // Writes a one-colour BMP and records it at its true size, so the composer plans and draws it
  // without any stretching from a changed file.
  SlotRecord SolidBmp(const std::string& name, std::int32_t width, std::int32_t height,
                      Rgb colour) {
    const std::string path = folder_.file(name);
    WriteBytes(path, BmpFileOf(SolidBitmap(width, height, colour)));
    return {PictureSource(path), width, height};
  }

  // Expects every pixel of the rectangle to have the colour.
  static void ExpectArea(const Bitmap& sheet, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom, Rgb colour) {
    for (std::int32_t y = top; y < bottom; ++y) {
      for (std::int32_t x = left; x < right; ++x) {
        ASSERT_EQ(PixelAt(sheet, x, y), colour) << "at " << x << ", " << y;
      }
    }
  }

  TemporaryFolder folder_;
};

// Box 480, margin 20: the 800 x 600 picture fits as 480 x 360 and the 300 x 900 one as 160 x 480.
// The sheet is as wide as the widest, 480, and as tall as 360 + 20 + 480 = 860. The narrow picture
// starts at (480 - 160) / 2 = 160.
TEST_F(SheetComposerTest, StacksCentredPicturesWithWhiteMargins) {
  const std::vector<SlotRecord> slots = {SolidBmp("wide.bmp", 800, 600, kRed),
                                         SolidBmp("tall.bmp", 300, 900, kBlue)};
  const auto composed = ComposeSheet(slots, 480, 20);
  ASSERT_TRUE(composed.has_value());
  const Bitmap& sheet = composed->sheet;
  ASSERT_EQ(sheet.width(), 480);
  ASSERT_EQ(sheet.height(), 860);
  EXPECT_TRUE(composed->failures.empty());
  ExpectArea(sheet, 0, 0, 480, 360, kRed);
  ExpectArea(sheet, 0, 360, 480, 380, kWhite);
  ExpectArea(sheet, 0, 380, 160, 860, kWhite);
  ExpectArea(sheet, 160, 380, 320, 860, kBlue);
  ExpectArea(sheet, 320, 380, 480, 860, kWhite);
}

// With no margin and the 361-wide picture kept at its size, 480 - 361 = 119 spare columns split as
// 59 on the left and 60 on the right, so the blue ends at 59 + 361 = 420.
TEST_F(SheetComposerTest, OddRemainderGoesToTheRight) {
  const std::vector<SlotRecord> slots = {SolidBmp("wide.bmp", 480, 10, kRed),
                                         SolidBmp("narrow.bmp", 361, 10, kBlue)};
  const Bitmap sheet = ComposeSheet(slots, 480, 0)->sheet;
  ExpectArea(sheet, 0, 10, 59, 20, kWhite);
  ExpectArea(sheet, 59, 10, 420, 20, kBlue);
  ExpectArea(sheet, 420, 10, 480, 20, kWhite);
}

// The broken slot was planned at 480 x 360 from its recorded 800 x 600. When it fails, the blue
// picture is drawn right after the first picture's margin, at 380 instead of 760. Its 480 rows
// then end at 860, and rows 860 to 1240 stay white.
TEST_F(SheetComposerTest, FailedSlotMovesLaterPicturesUpAndLeavesWhiteAtTheBottom) {
  SlotRecord broken{PictureSource(folder_.file("broken.bmp")), 800, 600};
  WriteBytes(broken.source.name(), {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
  const std::vector<SlotRecord> slots = {SolidBmp("first.bmp", 800, 600, kRed), broken,
                                         SolidBmp("last.bmp", 300, 900, kBlue)};
  const auto composed = ComposeSheet(slots, 480, 20);
  ASSERT_TRUE(composed.has_value());
  const Bitmap& sheet = composed->sheet;
  ASSERT_EQ(sheet.height(), 360 + 20 + 360 + 20 + 480);  // the planned height stays
  ExpectArea(sheet, 0, 0, 480, 360, kRed);
  ExpectArea(sheet, 160, 380, 320, 860, kBlue);
  ExpectArea(sheet, 0, 860, 480, 1240, kWhite);

  ASSERT_EQ(composed->failures.size(), 1u);
  EXPECT_EQ(composed->failures[0].slotIndex, 1u);
  EXPECT_EQ(composed->failures[0].path, broken.source.name());
  EXPECT_EQ(composed->failures[0].fault.kind, ImagingFailure::WrongFormat);
  EXPECT_EQ(composed->failures[0].fault.format, PictureFormat::Bmp);
}

// A slot recorded at 0 x 0 contributes only its margin: the sheet takes the red picture's width of
// 100, and a height of 20 + 50. No failure is reported.
TEST_F(SheetComposerTest, EmptyPictureCountsAsOneMarginAndDrawsNothing) {
  const SlotRecord empty{PictureSource(folder_.file("empty.bmp")), 0, 0};
  WriteBytes(empty.source.name(), {});
  const std::vector<SlotRecord> slots = {empty, SolidBmp("red.bmp", 100, 50, kRed)};
  const auto composed = ComposeSheet(slots, 480, 20);
  ASSERT_TRUE(composed.has_value());
  EXPECT_TRUE(composed->failures.empty());
  ASSERT_EQ(composed->sheet.width(), 100);
  ASSERT_EQ(composed->sheet.height(), 70);
  ExpectArea(composed->sheet, 0, 0, 100, 20, kWhite);
  ExpectArea(composed->sheet, 0, 20, 100, 70, kRed);
}

// The plan comes from the recorded 800 x 600, giving 480 x 360. The 300 x 900 file now on disk is
// stretched into that whole rectangle, so the sheet is blue throughout.
TEST_F(SheetComposerTest, ReplacedFileIsScaledToThePlannedSize) {
  SlotRecord slot = SolidBmp("replaced.bmp", 300, 900, kBlue);
  slot.sourceWidth = 800;  // recorded when the file still held an 800 x 600 picture
  slot.sourceHeight = 600;
  const Bitmap sheet = ComposeSheet(std::vector{slot}, 480, 20)->sheet;
  ASSERT_EQ(sheet.width(), 480);
  ASSERT_EQ(sheet.height(), 360);
  ExpectArea(sheet, 0, 0, 480, 360, kBlue);
}

// A record that holds its file's size (RecordSlot's, as tavistry-sheet takes
// them) must find the same file when it is drawn: one cut short, or replaced
// by a picture of another size, fails as a changed file and leaves its band
// white; a picture of the same size in a file of the same size is drawn.
TEST_F(SheetComposerTest, RecordedFileThatChangedBeforeDrawingFails) {
  // Taking the first half of these bytes gives a file cut short.
  const std::vector<std::uint8_t> red = BmpFileOf(SolidBitmap(80, 60, kRed));
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;  // what the file holds when drawn
    bool draws;
  } changes[] = {
      {"cut short",
       {red.begin(), red.begin() + static_cast<std::ptrdiff_t>(red.size() / 2)},
       false},
      {"another size", BmpFileOf(SolidBitmap(60, 80, kBlue)), false},
      {"another picture of that size", BmpFileOf(SolidBitmap(80, 60, kBlue)), true},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    const std::string path = folder_.file("picture.bmp");
    WriteBytes(path, red);
    const SlotRecord recorded = RecordSlot(path);
    // The new bytes are written under another name and renamed over the recorded file, so the file
    // changes only after RecordSlot has read it.
    std::filesystem::rename(folder_.write("new.bmp", change.bytes), path);
    const auto composed = ComposeSheet(std::vector{recorded}, 480, 20);
    // The sheet's size follows the record, not the file, so a failed slot still leaves its full 80
    // x 60 band.
    ASSERT_EQ(composed->sheet.width(), 80);
    ASSERT_EQ(composed->sheet.height(), 60);
    if (change.draws) {
      EXPECT_TRUE(composed->failures.empty());
      ExpectArea(composed->sheet, 0, 0, 80, 60, kBlue);
    } else {
      ASSERT_EQ(composed->failures.size(), 1u);
      EXPECT_EQ(composed->failures[0].fault.kind, ImagingFailure::FileChanged);
      ExpectArea(composed->sheet, 0, 0, 80, 60, kWhite);
    }
  }
}

// Only pixels exactly equal to the key green turn white. The pixel at (1, 0) stays red, and the
// one at (2, 1) stays {0, 254, 0}, one level off the key. At 4 x 2 the picture fits the box, so
// each sheet pixel matches its source pixel.
TEST_F(SheetComposerTest, KeyColourStaysWhite) {
  Bitmap picture = SolidBitmap(4, 2, kGreen);
  test::SetPixel(picture, 1, 0, kRed);
  test::SetPixel(picture, 2, 1, Rgb{0, 254, 0});
  const std::string path = folder_.file("keyed.png");
  WriteBytes(path, PngFileOf(picture, kGreen));
  const Bitmap sheet = ComposeSheet(std::vector<SlotRecord>{{path, 4, 2}}, 480, 20)->sheet;
  ASSERT_EQ(sheet.width(), 4);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) {
      const Rgb source = PixelAt(picture, x, y);
      EXPECT_EQ(PixelAt(sheet, x, y), source == kGreen ? kWhite : source) << x << ", " << y;
    }
  }
}

// A cut-out on a transparent ground (stored black there) shows the sheet's
// white, and its half-transparent edge the blend.
TEST_F(SheetComposerTest, TransparentGroundShowsWhite) {
  // Three pixels of red, green, blue and alpha at 8 bits each: transparent black, opaque red, and
  // red at alpha 128. Over white, the last gives green and blue of 255 - 128 = 127.
  test::PngRecipe recipe = test::MakePngRecipe(3, 1, 6, 8);
  recipe.samples = {0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 128};
  const std::string path = folder_.file("cut-out.png");
  WriteBytes(path, test::WritePng(recipe));
  const Bitmap sheet = ComposeSheet(std::vector<SlotRecord>{{path, 3, 1}}, 480, 20)->sheet;
  EXPECT_EQ(PixelAt(sheet, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(sheet, 1, 0), kRed);
  EXPECT_EQ(PixelAt(sheet, 2, 0), (Rgb{255, 127, 127}));
}

// A picture tagged Display P3 is drawn in sRGB unless its slot keeps the
// stored colours; one whose profile is damaged is drawn as stored with a
// warning.
TEST_F(SheetComposerTest, TaggedColoursAreConvertedAndDamagedProfilesWarned) {
  // Truncating the P3 profile to 200 bytes gives the damaged one. With margin 0, slot 0 fills rows
  // 0 to 2 converted. Slots 1 and 2 fill rows 2 to 6 as stored: slot 1 because its profile is
  // damaged, slot 2 because it asks for stored colours. Only slot 1 warns.
  const Rgb stored{100, 150, 200};
  const std::vector<std::uint8_t> png = PngFileOf(SolidBitmap(4, 2, stored));
  const test::ProfileBytes p3 = test::DisplayP3Profile();
  test::ProfileBytes damaged = p3;
  damaged.resize(200);
  WriteBytes(folder_.file("p3.png"), test::WithPngIccProfile(png, p3));
  WriteBytes(folder_.file("damaged.png"), test::WithPngIccProfile(png, damaged));
  std::vector<SlotRecord> slots = {{folder_.file("p3.png"), 4, 2},
                                   {folder_.file("damaged.png"), 4, 2},
                                   {folder_.file("p3.png"), 4, 2}};
  slots[2].colours = ColourUse::AsStored;

  const ComposedSheet composed = ComposeSheet(slots, 480, 0).value();
  // The expected colour is worked out by the same plan and apply calls on one pixel. The
  // inequality check makes sure the conversion moves the colour, so the converted and stored bands
  // can be told apart.
  Bitmap converted = SolidBitmap(1, 1, stored);
  ApplyColourPlan(PlanColourConversion(IccProfile{p3}, PictureColours::Rgb), converted);
  ASSERT_NE(PixelAt(converted, 0, 0), stored);
  ExpectArea(composed.sheet, 0, 0, 4, 2, PixelAt(converted, 0, 0));
  ExpectArea(composed.sheet, 0, 2, 4, 6, stored);
  ASSERT_EQ(composed.warnings.size(), 1u);
  EXPECT_EQ(composed.warnings[0].slotIndex, 1u);
  const auto* warning = std::get_if<ColourWarning>(&composed.warnings[0].warning);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->kind, ColourWarningKind::DamagedProfile);

  // Loading a slot's thumbnail also converts the tagged colours, to the same value the sheet
  // shows.
  EXPECT_EQ(PixelAt(LoadSlot(slots[0].source.name(), 117, 117).thumbnail, 0, 0),
            PixelAt(converted, 0, 0));
}

// 1600 x 1200 fits the 480 box as 480 x 360. The centre is checked within a few levels because
// JPEG is lossy.
TEST_F(SheetComposerTest, JpegIsDecodedReducedAndDrawnAtItsFittedSize) {
  const std::string path = folder_.file("photo.jpg");
  WriteBytes(path, EncodeJpeg(SolidBitmap(1600, 1200, kRed), 95));
  const auto composed = ComposeSheet(std::vector<SlotRecord>{{path, 1600, 1200}}, 480, 20);
  ASSERT_TRUE(composed.has_value());
  EXPECT_TRUE(composed->failures.empty());
  ASSERT_EQ(composed->sheet.width(), 480);
  ASSERT_EQ(composed->sheet.height(), 360);
  const Rgb centre = PixelAt(composed->sheet, 240, 180);
  EXPECT_GE(centre.red, 250);
  EXPECT_LE(centre.green, 5);
}

// Neither slot gives a picture: the first records no size, and the second names a file that was
// never written. The result then holds no value at all, not a white sheet.
TEST_F(SheetComposerTest, NoSheetWithoutAUsedSlot) {
  const std::vector<SlotRecord> slots = {{"", 0, 0}, {folder_.file("gone.jpg"), 10, 10}};
  EXPECT_FALSE(ComposeSheet(slots, 480, 20).has_value());
}

}  // namespace
}  // namespace tavistry
