// The BMP reader: every header kind and pixel layout in both row orders, RLE4
// and RLE8, short pixel data, the zero-byte file, the memory cap and the error
// texts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bmp/BmpFormat.h"
#include "imaging/io/FileSource.h"
#include "imaging/io/MemorySource.h"
#include "support/BmpFixtures.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::BmpHeaderKind;
using test::BmpRecipe;

// The whole file decoded, as a picture of it is copied; warnings ignored.
Bitmap DecodeBmp(std::span<const std::uint8_t> file) {
  Bitmap bitmap;
  DecodeReport ignored;
  OpenBmpPicture(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())))
      ->copyTo(bitmap, ignored);
  return bitmap;
}

// The two ways a BMP is refused, which the window words apart: a read past
// the end of the file inside a header, or anything else invalid.
constexpr std::optional<FailedCheck> kInvalid = FailedCheck::None;
constexpr std::optional<FailedCheck> kStreamRead = FailedCheck::ShortRead;

std::optional<FailedCheck> RefusalOf(const std::vector<std::uint8_t>& file) {
  try {
    DecodeBmp(file);
  } catch (const ImagingError& error) {
    return error.fault().check;
  }
  return std::nullopt;
}

// A channel of `bits` bits widened to 8 by repeating its high bits.
std::uint8_t Widen(std::uint32_t value, int bits) {
  if (bits >= 8)
    return static_cast<std::uint8_t>(value >> (bits - 8));
  return static_cast<std::uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

std::vector<Rgb> Palette(int entries) {
  std::vector<Rgb> table;
  for (int i = 0; i < entries; ++i) {
    table.push_back({static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(200 - i),
                     static_cast<std::uint8_t>(i * 11)});
  }
  return table;
}

BmpRecipe Recipe(BmpHeaderKind header, int bitCount, std::uint32_t compression, bool topDown,
                 int width = 9, int height = 4) {
  BmpRecipe recipe;
  recipe.header = header;
  recipe.width = width;
  recipe.height = height;
  recipe.topDown = topDown;
  recipe.bitCount = bitCount;
  recipe.compression = compression;
  if (bitCount <= 8)
    recipe.palette = Palette(1 << bitCount);
  for (int i = 0; i < width * height; ++i) {
    const std::uint32_t value = static_cast<std::uint32_t>(i) * 2654435761u;
    recipe.pixels.push_back(bitCount == 32 ? value : value >> (32 - bitCount));
  }
  return recipe;
}

struct LayoutCase {
  const char* name;
  BmpHeaderKind header;
  int bitCount;
  std::uint32_t compression;
  std::optional<ChannelMasks> masks;
  PixelFormat format;
  // Expected widths of the red, green and blue channels (16/32 bits only).
  std::array<int, 3> channelBits;
};

Rgb ExpectedColour(const LayoutCase& c, const BmpRecipe& recipe, std::uint32_t value) {
  if (c.bitCount <= 8)
    return recipe.palette[value];
  if (c.bitCount == 24) {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
  }
  const ChannelMasks masks =
      c.compression == test::kBmpBitFields ? *c.masks : DefaultChannelMasks(c.format);
  auto channel = [&](std::uint32_t mask, int bits) {
    return Widen((value & mask) >> std::countr_zero(mask), bits);
  };
  return {channel(masks.red, c.channelBits[0]), channel(masks.green, c.channelBits[1]),
          channel(masks.blue, c.channelBits[2])};
}

class BmpLayoutTest : public testing::TestWithParam<std::tuple<LayoutCase, bool>> {};

TEST_P(BmpLayoutTest, KeepsTheLayoutAndDecodesEveryPixel) {
  const auto [c, topDownWanted] = GetParam();
  // OS/2 headers store the height unsigned: their rows are always bottom-up.
  const bool topDown = topDownWanted && c.header != BmpHeaderKind::Core12;
  BmpRecipe recipe = Recipe(c.header, c.bitCount, c.compression, topDown);
  recipe.masks = c.masks;
  const Bitmap bitmap = DecodeBmp(test::WriteBmp(recipe));

  ASSERT_EQ(bitmap.width(), recipe.width);
  ASSERT_EQ(bitmap.height(), recipe.height);
  EXPECT_EQ(bitmap.pixelFormat(), c.format);
  EXPECT_EQ(bitmap.colourTable().size(), recipe.palette.size());
  EXPECT_FALSE(bitmap.transparent());
  for (int y = 0; y < recipe.height; ++y) {
    for (int x = 0; x < recipe.width; ++x) {
      const std::uint32_t value = recipe.pixels[static_cast<std::size_t>(y * recipe.width + x)];
      ASSERT_EQ(bitmap.colourAt(x, y), ExpectedColour(c, recipe, value)) << x << "," << y;
    }
  }
}

constexpr ChannelMasks k565{0xF800, 0x07E0, 0x001F};
constexpr ChannelMasks k10_10_10{0x3FF00000, 0x000FFC00, 0x000003FF};
constexpr ChannelMasks k444{0x0F00, 0x00F0, 0x000F};

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, BmpLayoutTest,
    testing::Combine(
        testing::Values(
            LayoutCase{"core1", BmpHeaderKind::Core12, 1, 0, {}, PixelFormat::Indexed1, {}},
            LayoutCase{"core4", BmpHeaderKind::Core12, 4, 0, {}, PixelFormat::Indexed4, {}},
            LayoutCase{"core8", BmpHeaderKind::Core12, 8, 0, {}, PixelFormat::Indexed8, {}},
            LayoutCase{"core24", BmpHeaderKind::Core12, 24, 0, {}, PixelFormat::Bgr24, {}},
            LayoutCase{"info1", BmpHeaderKind::Info40, 1, 0, {}, PixelFormat::Indexed1, {}},
            LayoutCase{"info4", BmpHeaderKind::Info40, 4, 0, {}, PixelFormat::Indexed4, {}},
            LayoutCase{"info8", BmpHeaderKind::Info40, 8, 0, {}, PixelFormat::Indexed8, {}},
            LayoutCase{"info24", BmpHeaderKind::Info40, 24, 0, {}, PixelFormat::Bgr24, {}},
            LayoutCase{
                "info16", BmpHeaderKind::Info40, 16, 0, {}, PixelFormat::Masked16, {5, 5, 5}},
            LayoutCase{
                "info32", BmpHeaderKind::Info40, 32, 0, {}, PixelFormat::Masked32, {8, 8, 8}},
            LayoutCase{"info16fields565",
                       BmpHeaderKind::Info40,
                       16,
                       3,
                       k565,
                       PixelFormat::Masked16,
                       {5, 6, 5}},
            LayoutCase{"info32fields",
                       BmpHeaderKind::Info40,
                       32,
                       3,
                       k10_10_10,
                       PixelFormat::Masked32,
                       {10, 10, 10}},
            LayoutCase{
                "v4fields444", BmpHeaderKind::V4, 16, 3, k444, PixelFormat::Masked16, {4, 4, 4}},
            LayoutCase{"v5fields",
                       BmpHeaderKind::V5,
                       32,
                       3,
                       k10_10_10,
                       PixelFormat::Masked32,
                       {10, 10, 10}},
            // Masks in a V5 header count only with bit fields.
            LayoutCase{
                "v5plain16", BmpHeaderKind::V5, 16, 0, k565, PixelFormat::Masked16, {5, 5, 5}},
            LayoutCase{"v5_8", BmpHeaderKind::V5, 8, 0, {}, PixelFormat::Indexed8, {}}),
        testing::Bool()),
    [](const auto& param) {
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) ? "_topDown" : "_bottomUp");
    });

TEST(BmpDecoder, PlainMasksIgnoredForPlainCompressionAreTheDefaults) {
  BmpRecipe recipe = Recipe(BmpHeaderKind::V5, 16, 0, false);
  recipe.masks = k565;
  EXPECT_EQ(DecodeBmp(test::WriteBmp(recipe)).channelMasks(),
            DefaultChannelMasks(PixelFormat::Masked16));
}

TEST(BmpDecoder, ShortColourTableLeavesHigherIndicesBlack) {
  BmpRecipe recipe = Recipe(BmpHeaderKind::Info40, 8, 0, false, 2, 1);
  recipe.palette = {{10, 20, 30}, {40, 50, 60}};
  recipe.coloursUsed = 2;
  recipe.pixels = {1, 7};
  const Bitmap bitmap = DecodeBmp(test::WriteBmp(recipe));
  EXPECT_EQ(bitmap.colourTable().size(), 2u);
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{40, 50, 60}));
  EXPECT_EQ(bitmap.colourAt(1, 0), kBlack);
}

// Wherever the file header says the pixels start, read from a file in pieces
// of a byte and of a row: after a gap; inside the headers or the colour table,
// which is taken to mean right after them; at or past the file's end, which
// leaves the picture colour-table entry 0 and says the data ended early.
TEST(BmpDecoder, PixelDataIsReadWhereTheFileHeaderSaysItStarts) {
  BmpRecipe recipe = Recipe(BmpHeaderKind::Info40, 8, 0, false, 3, 2);
  recipe.palette[0] = {1, 2, 3};
  const std::vector<std::uint8_t> plain = test::WriteBmp(recipe);
  const Bitmap expected = DecodeBmp(plain);
  BmpRecipe gapped = recipe;
  gapped.gapBeforePixels = 6;
  const auto withOffset = [&plain](std::uint32_t offset) {
    std::vector<std::uint8_t> file = plain;
    for (int i = 0; i < 4; ++i)
      file[test::kBmpPixelOffsetField + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    return file;
  };
  const std::uint32_t tableStart = 14 + 40;
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    bool read;  // the pixels are read; otherwise all entry 0 and DataEndsEarly
  } cases[] = {
      {"after a gap", test::WriteBmp(gapped), true},
      {"at the start of the file", withOffset(0), true},
      {"inside the colour table", withOffset(tableStart + 8), true},
      {"at the end of the file", withOffset(static_cast<std::uint32_t>(plain.size())), false},
      {"past the end of the file", withOffset(0xFFFFFFF0u), false},
  };
  const test::TemporaryFolder folder;
  for (const auto& c : cases) {
    const std::string path = folder.write("picture.bmp", c.file);
    for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{4}}) {  // 4: one row
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceBytes));
      DecodeReport report;
      Bitmap bitmap;
      OpenBmpPicture(OpenFileSource(path, pieceBytes))->copyTo(bitmap, report);
      ASSERT_EQ(bitmap.width(), 3);
      ASSERT_EQ(bitmap.height(), 2);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          EXPECT_EQ(bitmap.colourAt(x, y), c.read ? expected.colourAt(x, y) : recipe.palette[0]);
        }
      }
      EXPECT_EQ(report.empty(), c.read);
    }
  }
}

TEST(BmpDecoder, ZeroByteFileIsAnEmptyPicture) {
  const Bitmap bitmap = DecodeBmp({});
  EXPECT_EQ(bitmap.width(), 0);
  EXPECT_EQ(bitmap.height(), 0);
}

TEST(BmpDecoder, ShortPixelDataLeavesTheRestZero) {
  for (const bool topDown : {false, true}) {
    BmpRecipe recipe = Recipe(BmpHeaderKind::Info40, 24, 0, topDown, 4, 3);  // 12-byte rows
    for (auto& p : recipe.pixels)
      p |= 0x010101;  // no stored pixel is black
    auto file = test::WriteBmp(recipe);
    file.resize(file.size() - 12 - 5);  // the last stored row and 5 bytes of the one before
    const Bitmap bitmap = DecodeBmp(file);
    const int firstStored = topDown ? 0 : 2;
    const int cutStored = 1;
    const int missingStored = topDown ? 2 : 0;
    for (int x = 0; x < 4; ++x) {
      EXPECT_NE(bitmap.colourAt(x, firstStored), kBlack);
      EXPECT_EQ(bitmap.colourAt(x, missingStored), kBlack) << topDown;
    }
    EXPECT_NE(bitmap.colourAt(1, cutStored), kBlack);  // bytes 3..5 are there
    EXPECT_EQ(bitmap.colourAt(2, cutStored).red, 0);   // bytes 6..8: only blue is there
    EXPECT_EQ(bitmap.colourAt(3, cutStored), kBlack);
  }
}

TEST(BmpDecoder, ShortIndexedDataLeavesEntryZero) {
  BmpRecipe recipe = Recipe(BmpHeaderKind::Info40, 8, 0, false, 4, 2);
  auto file = test::WriteBmp(recipe);
  file.resize(file.size() - 4);  // the top row
  EXPECT_EQ(DecodeBmp(file).colourAt(3, 0), recipe.palette[0]);
}

// --- RLE -------------------------------------------------------------------------

struct RleCase {
  const char* name;
  int bitCount;
  int width;
  int height;
  bool topDown;
  std::vector<std::uint8_t> data;
  // Expected colour-table index per pixel, top row first; -1 for untouched (black).
  std::vector<int> expected;
};

class BmpRleTest : public testing::TestWithParam<RleCase> {};

TEST_P(BmpRleTest, ExpandsToTwentyFourBits) {
  const RleCase& c = GetParam();
  BmpRecipe recipe = Recipe(BmpHeaderKind::Info40, c.bitCount, c.bitCount == 8 ? 1 : 2, c.topDown,
                            c.width, c.height);
  recipe.rle = c.data;
  const Bitmap bitmap = DecodeBmp(test::WriteBmp(recipe));
  ASSERT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
  EXPECT_TRUE(bitmap.colourTable().empty());
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const int index = c.expected[static_cast<std::size_t>(y * c.width + x)];
      const Rgb expected = index < 0 ? kBlack : recipe.palette[static_cast<std::size_t>(index)];
      ASSERT_EQ(bitmap.colourAt(x, y), expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BmpRleTest,
    testing::Values(
        // Bottom row: run of 2 x index 5, literal 1 2 3 (padded), end of line.
        // Middle row: delta right 1, run of 3 x 7, runs cut at the right edge.
        // Top row: end of picture leaves it untouched.
        RleCase{"rle8",
                8,
                5,
                3,
                false,
                {2, 5, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 3, 7, 9, 8, 0, 1},
                {-1, -1, -1, -1, -1,  //
                 -1, 7, 7, 7, 8,      //
                 5, 5, 1, 2, 3}},
        RleCase{"rle8TopDown",
                8,
                3,
                2,
                true,
                {3, 4, 0, 0, 1, 6},
                {4, 4, 4,  //
                 6, -1, -1}},
        // Delta moving up one row and right two, then a literal cut by the end of data.
        RleCase{"rle8DeltaAndCutLiteral",
                8,
                4,
                2,
                false,
                {1, 9, 0, 2, 1, 1, 0, 4, 3, 2},
                {-1, -1, 3, 2,  //
                 9, -1, -1, -1}},
        // Runs alternate their two nibbles; literals pack two indices a byte,
        // padded to 16 bits (3 indices: 2 bytes; 5 indices: 3 bytes + 1 pad).
        RleCase{"rle4",
                4,
                6,
                2,
                false,
                {5, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 5, 0x9A, 0xBC, 0xD0, 0x00, 0, 1},
                {4, 5, 6, 9, 10, 11,  //
                 1, 2, 1, 2, 1, -1}},
        RleCase{"rle4RunPastTheEdge", 4, 2, 1, false, {9, 0x3C}, {3, 12}},
        // A delta down two rows leaves the row between untouched, one within a
        // row only moves right, and one past the top row ends the picture.
        RleCase{"rle8DeltasOverRows",
                8,
                3,
                4,
                false,
                {1, 1, 0, 2, 0, 2, 2, 2, 0, 0, 0, 2, 1, 0, 1, 3, 0, 2, 0, 5, 3, 4},
                {-1, 3, -1,   //
                 -1, 2, 2,    //
                 -1, -1, -1,  //
                 1, -1, -1}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Errors and limits ------------------------------------------------------------

std::vector<std::uint8_t> Small24() {
  return test::WriteBmp(Recipe(BmpHeaderKind::Info40, 24, 0, false, 2, 2));
}

std::vector<std::uint8_t> With(std::vector<std::uint8_t> file, std::size_t at,
                               std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  return file;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t size) {
  file.resize(size);
  return file;
}

std::vector<std::uint8_t> WithSize(std::uint32_t width, std::uint32_t height) {
  return With(
      With(Small24(), test::kBmpWidthField,
           {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width >> 16), static_cast<std::uint8_t>(width >> 24)}),
      test::kBmpHeightField,
      {static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8),
       static_cast<std::uint8_t>(height >> 16), static_cast<std::uint8_t>(height >> 24)});
}

struct ErrorCase {
  const char* name;
  std::vector<std::uint8_t> file;
  std::optional<FailedCheck> refusal;
};

TEST(BmpDecoder, FailsWithTheCheckOfEachFault) {
  const auto indexed = test::WriteBmp(Recipe(BmpHeaderKind::Info40, 8, 0, false, 2, 2));
  BmpRecipe fieldsRecipe = Recipe(BmpHeaderKind::Info40, 16, 3, false, 2, 2);
  fieldsRecipe.masks = k565;
  const auto fields = test::WriteBmp(fieldsRecipe);
  // 4000 x 2000 at 24 bits is more than 2-byte runs in a 1 KB file could paint.
  BmpRecipe rleRecipe = Recipe(BmpHeaderKind::Info40, 8, 1, false, 4000, 2000);
  rleRecipe.rle = std::vector<std::uint8_t>(1024 - 4, 0x7F);
  const ErrorCase cases[] = {
      {"oneByte", {'B'}, kStreamRead},
      {"insideFileHeader", Cut(Small24(), 13), kStreamRead},
      {"notBM", With(Small24(), 0, {'M', 'B'}), kInvalid},
      {"insideHeaderSize", Cut(Small24(), 16), kStreamRead},
      {"insideInfoHeader", Cut(Small24(), 40), kStreamRead},
      {"insideColourTable", Cut(indexed, 14 + 40 + 1023), kStreamRead},
      {"insideMasks", Cut(fields, 14 + 40 + 8), kStreamRead},
      {"planes0", With(Small24(), test::kBmpPlanesField, {0}), kInvalid},
      {"planes2", With(Small24(), test::kBmpPlanesField, {2}), kInvalid},
      {"headerSize20", With(Small24(), 14, {20}), kInvalid},
      {"bitCount2", With(Small24(), test::kBmpBitCountField, {2}), kInvalid},
      {"bitCount0", With(Small24(), test::kBmpBitCountField, {0}), kInvalid},
      {"compressionJpeg", With(Small24(), test::kBmpCompressionField, {4}), kInvalid},
      {"rle8With24Bits", With(Small24(), test::kBmpCompressionField, {1}), kInvalid},
      {"rle4With8Bits", With(indexed, test::kBmpCompressionField, {2}), kInvalid},
      {"bitFieldsWith24Bits", With(Small24(), test::kBmpCompressionField, {3}), kInvalid},
      {"zeroWidth", WithSize(0, 2), kInvalid},
      {"negativeWidth", WithSize(0xFFFFFFFF, 2), kInvalid},
      {"zeroHeight", WithSize(2, 0), kInvalid},
      {"smallestHeight", WithSize(2, 0x80000000), kInvalid},
      // 60000 x 60000 x 3 bytes from a 70-byte file: refused, not allocated.
      {"lyingSize", WithSize(60000, 60000), kInvalid},
      {"lyingRleSize", test::WriteBmp(rleRecipe), kInvalid},
      {"lyingTopDownSize", WithSize(0x7FFFFFFF, 0x80000001), kInvalid},
  };
  for (const ErrorCase& c : cases)
    EXPECT_EQ(RefusalOf(c.file), c.refusal) << c.name;
}

// Below the cap a header may announce far more than the file holds.
TEST(BmpDecoder, SmallFileMayAnnounceAModestPicture) {
  const Bitmap bitmap = DecodeBmp(WithSize(2000, 2000));  // 12 MB from a 70-byte file
  EXPECT_EQ(bitmap.width(), 2000);
  EXPECT_EQ(bitmap.height(), 2000);
  EXPECT_EQ(bitmap.colourAt(1999, 0), kBlack);
}

}  // namespace
}  // namespace tavistry
