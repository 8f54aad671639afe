// Bitmap: row layout, copies, resizing and the colours of the 24-bit form.
#include "imaging/bitmap/Bitmap.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

TEST(Bitmap, EmptyByDefaultAndRowsAreAligned) {
  const Bitmap empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.pixelFormat(), PixelFormat::Bgr24);

  const Bitmap bitmap(5, 3);
  EXPECT_FALSE(bitmap.empty());
  // Rows are 32-bit aligned, so row(1) − row(0) equals the stride. A zero width counts as empty
  // whatever the height.
  EXPECT_EQ(bitmap.stride(), 16u);  // 15 bytes of pixels rounded up to 4
  EXPECT_EQ(bitmap.row(1) - bitmap.row(0), 16);
  // A new bitmap without a fill argument reads as white.
  EXPECT_EQ(bitmap.colourAt(4, 2), kWhite);
  EXPECT_TRUE(Bitmap(0, 7).empty());
}

// Index 1 is set to 1 in the original, copied, then reset to 0. The copy must still map (1, 1)
// through its own table to {4, 5, 6}, showing the pixels were not shared.
TEST(Bitmap, CopyTakesPixelsTableAndKeyAlong) {
  Bitmap original(2, 2, PixelFormat::Indexed8, Bitmap::Fill::Zero);
  original.setColourTable({{1, 2, 3}, {4, 5, 6}});
  original.row(1)[1] = 1;
  original.setTransparent(true);
  original.setTransparentColour({4, 5, 6});

  Bitmap copy(original);
  original.row(1)[1] = 0;  // the copy owns its pixels
  EXPECT_EQ(copy.pixelFormat(), PixelFormat::Indexed8);
  EXPECT_EQ(copy.colourAt(1, 1), (Rgb{4, 5, 6}));
  EXPECT_EQ(copy.colourAt(0, 0), (Rgb{1, 2, 3}));
  EXPECT_TRUE(copy.transparent());
  EXPECT_EQ(copy.transparentColour(), (Rgb{4, 5, 6}));

  Bitmap assigned;
  assigned = copy;
  EXPECT_EQ(assigned.colourTable().size(), 2u);
  EXPECT_TRUE(assigned.transparent());
}

// Growing a zeroed 2×2 to 3×3 keeps the old pixels. Blue byte 10 reads as Rgb{0, 0, 10}, and the
// other old pixels stay black. The new column and row are white, transparency survives, and
// shrinking the width keeps (0, 0).
TEST(Bitmap, ResizeKeepsTopLeftAndFillsWhite) {
  Bitmap bitmap(2, 2, PixelFormat::Bgr24, Bitmap::Fill::Zero);
  bitmap.row(0)[0] = 10;  // blue of (0, 0)
  bitmap.setTransparent(true);
  bitmap.setSize(3, 3);
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{0, 0, 10}));
  EXPECT_EQ(bitmap.colourAt(1, 1), kBlack);
  EXPECT_EQ(bitmap.colourAt(2, 0), kWhite);
  EXPECT_EQ(bitmap.colourAt(0, 2), kWhite);
  EXPECT_TRUE(bitmap.transparent());

  bitmap.setWidth(1);
  EXPECT_EQ(bitmap.width(), 1);
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{0, 0, 10}));
}

// expected's length sets the one-row width. All-zero masks are left unset so the format's default
// masks apply.
struct ConversionCase {
  const char* name;
  PixelFormat format;
  std::vector<std::uint8_t> rowBytes;
  std::vector<Rgb> table;
  ChannelMasks masks;
  std::vector<Rgb> expected;
};

class BitmapConversion : public testing::TestWithParam<ConversionCase> {};

// Colours read through each format must be the same before and after convertTo24Bits. The
// conversion must drop the colour table but keep the transparency flag.
TEST_P(BitmapConversion, ColoursOfTheWorkingForm) {
  const ConversionCase& c = GetParam();
  Bitmap bitmap(static_cast<std::int32_t>(c.expected.size()), 1, c.format, Bitmap::Fill::Zero);
  std::copy(c.rowBytes.begin(), c.rowBytes.end(), bitmap.row(0));
  bitmap.setColourTable(c.table);
  if (c.masks != ChannelMasks{})
    bitmap.setChannelMasks(c.masks);
  bitmap.setTransparent(true);
  bitmap.setTransparentColour({9, 9, 9});

  for (std::size_t x = 0; x < c.expected.size(); ++x) {
    EXPECT_EQ(bitmap.colourAt(static_cast<std::int32_t>(x), 0), c.expected[x]) << "x=" << x;
  }
  bitmap.convertTo24Bits();
  EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
  EXPECT_TRUE(bitmap.colourTable().empty());
  EXPECT_TRUE(bitmap.transparent());
  for (std::size_t x = 0; x < c.expected.size(); ++x) {
    EXPECT_EQ(bitmap.colourAt(static_cast<std::int32_t>(x), 0), c.expected[x]) << "x=" << x;
  }
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// For example, 0b10100000 read high bit first gives indices 1, 0, 1, 0. 0x21 and 0x05 give 2, 1,
// 0, 5, and 5 is past the three-entry table, so it reads black. 0x0421 in 555 gives 1 in each
// 5-bit channel, which widens to 8. Masked32 ignores the top byte of 0xAA010203.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, BitmapConversion,
    testing::Values(
        ConversionCase{"indexed1_high_bit_first",
                       PixelFormat::Indexed1,
                       {0b10100000},
                       {kBlack, kWhite},
                       {},
                       {kWhite, kBlack, kWhite, kBlack}},
        ConversionCase{"indexed4_high_nibble_first",
                       PixelFormat::Indexed4,
                       {0x21, 0x05},
                       {kBlack, kRed, kGreen},
                       {},
                       {kGreen, kRed, kBlack, kBlack /* index past the table */}},
        ConversionCase{
            "indexed8", PixelFormat::Indexed8, {2, 0}, {kRed, kGreen, kBlue}, {}, {kBlue, kRed}},
        ConversionCase{
            "indexed8_one_pixel", PixelFormat::Indexed8, {1}, {kRed, kGreen}, {}, {kGreen}},
        ConversionCase{"indexed8_index_past_the_table",
                       PixelFormat::Indexed8,
                       {0, 7, 1, 0},
                       {kRed, kGreen},
                       {},
                       {kRed, kBlack, kGreen, kRed}},
        ConversionCase{"masked16_default_555",
                       PixelFormat::Masked16,
                       {0x00, 0x7C, 0xFF, 0x7F, 0x21, 0x04},
                       {},
                       {},
                       {kRed, kWhite, {8, 8, 8}}},
        ConversionCase{"masked16_565",
                       PixelFormat::Masked16,
                       {0xE0, 0x07, 0x1F, 0x00},
                       {},
                       {0xF800, 0x07E0, 0x001F},
                       {kGreen, kBlue}},
        ConversionCase{"masked32_default_888",
                       PixelFormat::Masked32,
                       {0x03, 0x02, 0x01, 0xAA},
                       {},
                       {},
                       {{1, 2, 3}}},
        ConversionCase{"masked32_10bit_channels",
                       PixelFormat::Masked32,
                       {0xFF, 0xFF, 0xFF, 0x3F},
                       {},
                       {0x3FF00000, 0x000FFC00, 0x000003FF},
                       {kWhite}},
        ConversionCase{"bgr24", PixelFormat::Bgr24, {3, 2, 1}, {}, {}, {{1, 2, 3}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A channel of n bits is widened to 8 by repeating its bits from the top. 10110 becomes 10110 101,
// and one set bit becomes 255. A zero mask gives 0 whatever the value.
TEST(Bitmap, NarrowMaskChannelsRepeatTheirHighBits) {
  EXPECT_EQ(MaskedChannel(0b10110, 0b11111), 0b10110101);  // 5 bits
  EXPECT_EQ(MaskedChannel(0b1, 0b1), 255);
  EXPECT_EQ(MaskedChannel(0b10, 0b11), 0b10101010);
  EXPECT_EQ(MaskedChannel(0b101, 0b111), 0b10110110);
  EXPECT_EQ(MaskedChannel(0xFFFF, 0), 0);
}

// A size whose byte count cannot be held must throw bad_alloc, while a negative width is rejected
// as invalid_argument.
TEST(Bitmap, ImpossibleSizesFailAsOutOfMemory) {
  EXPECT_THROW(Bitmap(0x7FFFFFFF, 0x7FFFFFFF), std::bad_alloc);
  EXPECT_THROW(Bitmap(-1, 1), std::invalid_argument);
}

}  // namespace
}  // namespace tavistry
