// The PNG reader: decoded pixels for every colour type and depth, plain and
// Adam7; transparency keys; tolerance of checksums and foreign chunks; error
// texts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/io/MemorySource.h"
#include "imaging/png/PngFormat.h"
#include "support/PngFixtures.h"

namespace tavistry {
namespace {

using test::PngRecipe;

// The whole file decoded, as a picture of it is copied; warnings ignored.
Bitmap Decode(const std::vector<std::uint8_t>& file) {
  Bitmap bitmap;
  DecodeReport ignored;
  OpenPngPicture(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())))
      ->copyTo(bitmap, ignored);
  return bitmap;
}

std::string ErrorText(const std::vector<std::uint8_t>& file) {
  try {
    Decode(file);
  } catch (const ImagingError& error) {
    return error.what();
  }
  return "(no error)";
}

// What a stored sample reads as at 8 bits.
std::uint8_t Level(std::uint16_t sample, int bitDepth) {
  if (bitDepth == 16)
    return static_cast<std::uint8_t>(sample >> 8);
  return static_cast<std::uint8_t>(sample * 255 / ((1 << bitDepth) - 1));
}

Rgb ExpectedColour(const PngRecipe& recipe, int x, int y) {
  const int channels = test::ChannelCount(recipe.colourType);
  const std::uint16_t* s =
      recipe.samples.data() + (static_cast<std::size_t>(y) * recipe.width + x) * channels;
  switch (recipe.colourType) {
    case 3:
      return recipe.palette[s[0]];
    case 2:
    case 6:
      return {Level(s[0], recipe.bitDepth), Level(s[1], recipe.bitDepth),
              Level(s[2], recipe.bitDepth)};
    default: {
      const std::uint8_t level = Level(s[0], recipe.bitDepth);
      return {level, level, level};
    }
  }
}

PngRecipe PatternRecipe(int colourType, int bitDepth, bool interlaced, int width = 13,
                        int height = 9) {
  PngRecipe recipe = test::MakePngRecipe(width, height, colourType, bitDepth, interlaced);
  recipe.samples = test::PatternSamples(recipe);
  if (colourType == 3) {
    for (int i = 0; i < (1 << bitDepth); ++i) {
      recipe.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                static_cast<std::uint8_t>(i * 13)});
    }
  }
  return recipe;
}

struct LayoutCase {
  int colourType;
  int bitDepth;
  PixelFormat format;
  std::size_t tableSize;  // gray levels or palette entries; 0 for 24 bits
};

class PngLayoutTest : public testing::TestWithParam<std::tuple<LayoutCase, bool>> {};

TEST_P(PngLayoutTest, DecodesEverySampleToItsColour) {
  const auto [layout, interlaced] = GetParam();
  const PngRecipe recipe = PatternRecipe(layout.colourType, layout.bitDepth, interlaced);
  const Bitmap bitmap = Decode(test::WritePng(recipe));

  ASSERT_EQ(bitmap.width(), recipe.width);
  ASSERT_EQ(bitmap.height(), recipe.height);
  EXPECT_EQ(bitmap.pixelFormat(), layout.format);
  EXPECT_EQ(bitmap.colourTable().size(), layout.tableSize);
  EXPECT_FALSE(bitmap.transparent());
  for (int y = 0; y < recipe.height; ++y) {
    for (int x = 0; x < recipe.width; ++x) {
      ASSERT_EQ(bitmap.colourAt(x, y), ExpectedColour(recipe, x, y)) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryColourTypeAndDepth, PngLayoutTest,
    testing::Combine(
        testing::Values(
            LayoutCase{0, 1, PixelFormat::Indexed1, 2}, LayoutCase{0, 2, PixelFormat::Indexed4, 4},
            LayoutCase{0, 4, PixelFormat::Indexed4, 16},
            LayoutCase{0, 8, PixelFormat::Indexed8, 256},
            LayoutCase{0, 16, PixelFormat::Indexed8, 256},
            LayoutCase{4, 8, PixelFormat::Indexed8, 256},
            LayoutCase{4, 16, PixelFormat::Indexed8, 256}, LayoutCase{2, 8, PixelFormat::Bgr24, 0},
            LayoutCase{2, 16, PixelFormat::Bgr24, 0}, LayoutCase{6, 8, PixelFormat::Bgr24, 0},
            LayoutCase{6, 16, PixelFormat::Bgr24, 0}, LayoutCase{3, 1, PixelFormat::Indexed1, 2},
            LayoutCase{3, 2, PixelFormat::Indexed4, 4}, LayoutCase{3, 4, PixelFormat::Indexed4, 16},
            LayoutCase{3, 8, PixelFormat::Indexed8, 256}),
        testing::Bool()),
    [](const auto& param) {
      const LayoutCase& layout = std::get<0>(param.param);
      return "type" + std::to_string(layout.colourType) + "_depth" +
             std::to_string(layout.bitDepth) + (std::get<1>(param.param) ? "_adam7" : "");
    });

TEST(PngDecoder, TwoBitSamplesSitInTheHighAndLowNibbles) {
  PngRecipe recipe = test::MakePngRecipe(3, 1, 0, 2);
  recipe.samples = {3, 1, 2};
  const Bitmap bitmap = Decode(test::WritePng(recipe));
  EXPECT_EQ(bitmap.row(0)[0], 0x31);
  EXPECT_EQ(bitmap.row(0)[1], 0x20);
}

TEST(PngDecoder, FullyTransparentPixelsKeepTheirStoredColour) {
  PngRecipe recipe = test::MakePngRecipe(2, 1, 6, 8);
  recipe.samples = {255, 0, 0, 0, 0, 0, 255, 128};
  const Bitmap bitmap = Decode(test::WritePng(recipe));
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(bitmap.colourAt(1, 0), (Rgb{0, 0, 255}));
}

struct KeyCase {
  const char* name;
  int colourType;
  int bitDepth;
  std::optional<std::array<std::uint16_t, 3>> key;
  std::vector<std::uint8_t> paletteAlpha;
  std::optional<Rgb> expected;
};

class PngKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(PngKeyTest, TransparencyKeyFollowsTheTrnsChunk) {
  const KeyCase& c = GetParam();
  PngRecipe recipe = PatternRecipe(c.colourType, c.bitDepth, false, 4, 2);
  recipe.key = c.key;
  recipe.paletteAlpha = c.paletteAlpha;
  const Bitmap bitmap = Decode(test::WritePng(recipe));
  EXPECT_EQ(bitmap.transparent(), c.expected.has_value());
  if (c.expected) {
    EXPECT_EQ(bitmap.transparentColour(), *c.expected);
  }
}

// PatternRecipe's palette entry i is (i, 255 - i, 13 i).
INSTANTIATE_TEST_SUITE_P(
    Keys, PngKeyTest,
    testing::Values(
        KeyCase{"gray8", 0, 8, std::array<std::uint16_t, 3>{77, 0, 0}, {}, Rgb{77, 77, 77}},
        KeyCase{"gray1", 0, 1, std::array<std::uint16_t, 3>{1, 0, 0}, {}, Rgb{255, 255, 255}},
        KeyCase{"gray2", 0, 2, std::array<std::uint16_t, 3>{2, 0, 0}, {}, Rgb{170, 170, 170}},
        KeyCase{"gray4", 0, 4, std::array<std::uint16_t, 3>{3, 0, 0}, {}, Rgb{51, 51, 51}},
        KeyCase{"gray16HighByte",
                0,
                16,
                std::array<std::uint16_t, 3>{0x12FF, 0, 0},
                {},
                Rgb{0x12, 0x12, 0x12}},
        KeyCase{"rgb8", 2, 8, std::array<std::uint16_t, 3>{0, 255, 0}, {}, Rgb{0, 255, 0}},
        KeyCase{"rgb16HighBytes",
                2,
                16,
                std::array<std::uint16_t, 3>{0xFF00, 0x01FF, 0x8042},
                {},
                Rgb{0xFF, 0x01, 0x80}},
        KeyCase{
            "indexedOneTransparentEntry", 3, 8, std::nullopt, {255, 255, 0, 255}, Rgb{2, 253, 26}},
        KeyCase{"indexedShortTableRestOpaque", 3, 4, std::nullopt, {0}, Rgb{0, 255, 0}},
        KeyCase{"indexedTwoTransparentEntries", 3, 8, std::nullopt, {0, 0}, std::nullopt},
        KeyCase{"indexedPartialAlpha", 3, 8, std::nullopt, {0, 128}, std::nullopt},
        KeyCase{"indexedAllOpaque", 3, 8, std::nullopt, {255, 255}, std::nullopt},
        KeyCase{"noTrns", 2, 8, std::nullopt, {}, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// A tRNS gray value outside the bit depth matches no pixel: no key.
TEST(PngDecoder, OutOfRangeGrayKeyGivesNoKey) {
  PngRecipe recipe = PatternRecipe(0, 4, false, 4, 2);
  auto file = test::WritePng(recipe);
  file = test::WithChunkBefore(file, "IDAT", "tRNS", {0x00, 0x10});
  EXPECT_FALSE(Decode(file).transparent());
}

// --- Files libpng alone would refuse, read as the contract says -------------------

std::vector<std::uint8_t> SmallRgbFile() {
  return test::WritePng(PatternRecipe(2, 8, true, 9, 5));
}

void ExpectSamePixels(const Bitmap& a, const Bitmap& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      ASSERT_EQ(a.colourAt(x, y), b.colourAt(x, y));
  }
}

TEST(PngDecoder, ChecksumsAreNotVerified) {
  auto file = SmallRgbFile();
  const Bitmap reference = Decode(file);
  // Every chunk's checksum, the header's included, is wrong afterwards.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length =
        (std::uint32_t{file[at]} << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
    file[at + 8 + length] ^= 0x5A;
    at += 12 + length;
  }
  ExpectSamePixels(Decode(file), reference);
}

TEST(PngDecoder, ChunksItDoesNotKnowAreSkipped) {
  const auto plain = SmallRgbFile();
  auto file = test::WithChunkBefore(plain, "IDAT", "prVt", {1, 2, 3});
  file = test::WithChunkBefore(file, "IDAT", "CRIT", {4, 5});  // unknown, marked critical
  file = test::WithChunkBefore(file, "IDAT", "gAMA", {0, 0, 0, 1});
  file = test::WithChunkBefore(file, "IDAT", "iCCP", {'x', 0, 0, 0xFF, 0xFF});  // damaged
  ExpectSamePixels(Decode(file), Decode(plain));
}

TEST(PngDecoder, CompressionAndFilterMethodOneReadAsZero) {
  const auto plain = SmallRgbFile();
  auto file = plain;
  file[test::kIhdrPayloadOffset + 10] = 1;
  file[test::kIhdrPayloadOffset + 11] = 1;
  ExpectSamePixels(Decode(file), Decode(plain));
}

TEST(PngDecoder, FileWithoutIendStillDecodes) {
  const auto plain = SmallRgbFile();
  const std::vector<std::uint8_t> file(plain.begin(), plain.end() - 12);
  ExpectSamePixels(Decode(file), Decode(plain));
}

// --- Error texts --------------------------------------------------------------------

// A one-row 8-bit gray file whose single scanline starts with `filterType`.
std::vector<std::uint8_t> GrayFileWithFilterType(std::uint8_t filterType) {
  auto file = test::WritePng(PatternRecipe(0, 8, false, 4, 1));
  const std::uint8_t raw[] = {filterType, 1, 2, 3, 4};
  std::vector<std::uint8_t> compressed(compressBound(sizeof raw));
  uLongf size = compressed.size();
  compress(compressed.data(), &size, raw, sizeof raw);
  compressed.resize(size);
  // Drop the file's own image data and put ours in its place.
  const auto idat = std::search(file.begin(), file.end(), "IDAT", "IDAT" + 4) - 4;
  file.erase(idat, file.end());
  const std::uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
  file.insert(file.end(), std::begin(iend), std::end(iend));
  return test::WithChunkBefore(file, "IEND", "IDAT", compressed);
}

std::vector<std::uint8_t> WithHeaderField(std::size_t field, std::uint8_t value,
                                          std::vector<std::uint8_t> file = SmallRgbFile()) {
  file[test::kIhdrPayloadOffset + field] = value;
  return file;
}

std::vector<std::uint8_t> WithColourAndDepth(int colourType, int depth) {
  return WithHeaderField(9, static_cast<std::uint8_t>(colourType),
                         WithHeaderField(8, static_cast<std::uint8_t>(depth)));
}

std::vector<std::uint8_t> WithSize(std::uint32_t width, std::uint32_t height) {
  auto file = SmallRgbFile();
  for (int i = 0; i < 4; ++i) {
    file[test::kIhdrPayloadOffset + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    file[test::kIhdrPayloadOffset + 4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return file;
}

struct ErrorCase {
  const char* name;
  std::vector<std::uint8_t> file;
  const char* text;
};

std::vector<ErrorCase> ErrorCases() {
  const auto good = SmallRgbFile();
  std::vector<std::uint8_t> damaged = good;
  damaged[damaged.size() - 30] ^= 0xFF;  // inside the compressed data
  damaged[damaged.size() - 40] ^= 0xFF;
  const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  const std::vector<std::uint8_t> ihdr(good.begin() + 16, good.begin() + 29);
  const char* const notPng = "PNG LoadStream: Not PNG Format";
  const char* const readError = "Read Image (PNG): Read Error";
  return {
      {"empty", {}, notPng},
      {"signatureOnlyHalf", {0x89, 'P', 'N', 'G'}, notPng},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0}, notPng},
      {"secondHeader", test::WithChunkBefore(good, "IDAT", "IHDR", ihdr),
       "Read Header(PNG): appear two IHDR"},
      {"colourType1", WithColourAndDepth(1, 8), "Read Header(PNG): Error ColorType"},
      {"colourType5", WithColourAndDepth(5, 8), "Read Header(PNG): Error ColorType"},
      {"colourType7", WithColourAndDepth(7, 8), "Read Header(PNG): Error ColorType"},
      {"compression2", WithHeaderField(10, 2), "Read Header(PNG): not support Compression"},
      {"filter2", WithHeaderField(11, 2), "Read Header(PNG): not supprt Filter"},
      {"interlace2", WithHeaderField(12, 2), "Read Header(PNG): not interlace type"},
      {"gray3", WithColourAndDepth(0, 3), "Read Header(PNG): Error Bitdepth"},
      {"gray32", WithColourAndDepth(0, 32), "Read Header(PNG): Error Bitdepth"},
      {"grayAlpha4", WithColourAndDepth(4, 4), "Read Header(PNG): not Use AlphaChannel"},
      {"rgb4", WithColourAndDepth(2, 4), "Read Header(PNG): Error BitDepth"},
      {"rgbAlpha1", WithColourAndDepth(6, 1), "Read Header(PNG): Error BitDepth"},
      {"indexed16", WithColourAndDepth(3, 16), "Read Header(PNG): Error BitDepth"},
      {"damagedData", damaged, readError},
      {"cutShort", cut, readError},
      {"filterType5", GrayFileWithFilterType(5), readError},
      {"zeroWidth", WithSize(0, 5), readError},
      {"widthAbove31Bits", WithSize(0x80000000u, 5), readError},
      // Far more pixels than the few hundred bytes of data could ever inflate to.
      {"lyingSize", WithSize(100000, 100000), readError},
      {"noHeader",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0, 'I', 'E', 'N', 'D'},
       readError},
  };
}

TEST(PngDecoder, FailsWithTheTextForEachFault) {
  for (const ErrorCase& c : ErrorCases())
    EXPECT_EQ(ErrorText(c.file), c.text) << c.name;
}

TEST(PngDecoder, FilterTypesUpToFourAreRead) {
  EXPECT_EQ(Decode(GrayFileWithFilterType(4)).colourAt(3, 0), (Rgb{10, 10, 10}));
}

}  // namespace
}  // namespace tavistry
