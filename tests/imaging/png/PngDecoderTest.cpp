// The PNG reader: decoded pixels for every colour type and depth, plain and
// Adam7; alpha blended over white; transparency keys; the iCCP chunk's
// profile; tolerance of checksums and foreign chunks; error texts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/AlphaOverWhite.h"
#include "imaging/io/MemorySource.h"
#include "imaging/png/PngFormat.h"
#include "support/ColourProfileFixtures.h"
#include "support/PngFixtures.h"

namespace tavistry {
namespace {

using test::PngRecipe;

// The whole file decoded, as a picture of it is copied; warnings ignored.
Bitmap Decode(const std::vector<std::uint8_t>& file) {
  Bitmap bitmap;
  DecodeReport ignored;
  // The bytes are copied into a memory source, the PNG picture is opened over it and copied whole
  // into the bitmap. Any warnings gathered in the report are dropped. A failing decode leaves by
  // exception, which RefusalOf catches as ImagingError.
  OpenPngPicture(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())))
      ->copyTo(bitmap, ignored);
  return bitmap;
}

// How a failed decode tells its fault apart: a file that is no PNG, the
// header check that refused it, or any other failure to read it.
enum class PngRefusal { NotPng, Check, ReadError, None };
// The defaulted comparison checks both fields. Because `check` defaults to None, the NotPng,
// ReadError and None refusals are equal only when no check is named.
struct Refusal {
  PngRefusal refusal;
  FailedCheck check = FailedCheck::None;
  bool operator==(const Refusal&) const = default;
};

// Decodes the file and sorts any ImagingError into one refusal. The order of the tests matters: a
// wrong format or an empty file counts as NotPng before any check is looked at. Then a named check
// wins, and anything else is a ReadError. A decode that throws nothing gives None. Exceptions of
// other types are not caught here.
Refusal RefusalOf(const std::vector<std::uint8_t>& file) {
  try {
    Decode(file);
  } catch (const ImagingError& error) {
    const ImagingFault& fault = error.fault();
    if (fault.kind == ImagingFailure::WrongFormat || fault.kind == ImagingFailure::EmptyFile)
      return {PngRefusal::NotPng};
    if (fault.check != FailedCheck::None)
      return {PngRefusal::Check, fault.check};
    return {PngRefusal::ReadError};
  }
  return {PngRefusal::None};
}

// What a stored sample reads as at 8 bits.
std::uint8_t Level(std::uint16_t sample, int bitDepth) {
  // At 16 bits only the high byte is kept, so 0x12FF reads as 0x12.
  if (bitDepth == 16)
    return static_cast<std::uint8_t>(sample >> 8);
  // Other depths scale the top sample to 255 with truncating division. At 2 bits, 2 * 255 / 3 =
  // 170. At 4 bits, 3 * 255 / 15 = 51. At 1 bit, 1 gives 255. At 8 bits a sample is unchanged.
  return static_cast<std::uint8_t>(sample * 255 / ((1 << bitDepth) - 1));
}

// The colour a pixel shows on white: its stored colour at 8 bits, blended by
// the alpha sample at 8 bits where there is one.
Rgb ExpectedColour(const PngRecipe& recipe, int x, int y) {
  const int channels = test::ChannelCount(recipe.colourType);
  // Samples are stored row-major with `channels` samples per pixel, so `s` points at this pixel's
  // first sample.
  const std::uint16_t* s =
      recipe.samples.data() + (static_cast<std::size_t>(y) * recipe.width + x) * channels;
  // Both sample and alpha are brought to 8 bits before blending, so the expectation blends at the
  // same precision the test asserts for the decoder.
  const auto overWhite = [&](std::uint16_t sample, std::uint16_t alpha) {
    return AlphaOverWhite(Level(sample, recipe.bitDepth), Level(alpha, recipe.bitDepth));
  };
  switch (recipe.colourType) {
    case 3:
      // The sample is the palette index. The pattern recipe carries no tRNS, so the entry is shown
      // unblended.
      return recipe.palette[s[0]];
    case 2:
      return {Level(s[0], recipe.bitDepth), Level(s[1], recipe.bitDepth),
              Level(s[2], recipe.bitDepth)};
    case 6:
      // RGBA blends each colour sample by the fourth sample.
      return {overWhite(s[0], s[3]), overWhite(s[1], s[3]), overWhite(s[2], s[3])};
    case 4: {
      // Gray with alpha blends its one level by the second sample and repeats it across all three
      // channels.
      const std::uint8_t level = overWhite(s[0], s[1]);
      return {level, level, level};
    }
    default: {
      // Plain gray, colour type 0, at any depth.
      const std::uint8_t level = Level(s[0], recipe.bitDepth);
      return {level, level, level};
    }
  }
}

// The default 13 by 9 is not a multiple of 8 either way, so Adam7's 8 by 8 blocks are cut short on
// the right and the bottom.
PngRecipe PatternRecipe(int colourType, int bitDepth, bool interlaced, int width = 13,
                        int height = 9) {
  PngRecipe recipe = test::MakePngRecipe(width, height, colourType, bitDepth, interlaced);
  recipe.samples = test::PatternSamples(recipe);
  // An indexed recipe gets one entry for every value its depth can hold. Entry i is (i, 255 - i,
  // 13 i), and the cast wraps the last value: entry 2 is (2, 253, 26).
  if (colourType == 3) {
    for (int i = 0; i < (1 << bitDepth); ++i) {
      recipe.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                static_cast<std::uint8_t>(i * 13)});
    }
  }
  return recipe;
}

// The bitmap layout a colour type and depth are expected to decode into.
struct LayoutCase {
  int colourType;
  int bitDepth;
  PixelFormat format;
  std::size_t tableSize;  // gray levels or palette entries; 0 for 24 bits
};

// Each layout is run both plain and Adam7-interlaced.
class PngLayoutTest : public testing::TestWithParam<std::tuple<LayoutCase, bool>> {};

TEST_P(PngLayoutTest, DecodesEverySampleToItsColour) {
  const auto [layout, interlaced] = GetParam();
  const PngRecipe recipe = PatternRecipe(layout.colourType, layout.bitDepth, interlaced);
  const Bitmap bitmap = Decode(test::WritePng(recipe));

  ASSERT_EQ(bitmap.width(), recipe.width);
  ASSERT_EQ(bitmap.height(), recipe.height);
  // Gray keeps an indexed layout: 2-bit gray lands in Indexed4 with 4 levels, and 16-bit gray
  // lands in Indexed8 with 256. Gray with alpha also lands in Indexed8, while RGB and RGBA become
  // Bgr24.
  EXPECT_EQ(bitmap.pixelFormat(), layout.format);
  EXPECT_EQ(bitmap.colourTable().size(), layout.tableSize);
  // The pattern has no tRNS chunk, so no layout may report a transparent colour.
  EXPECT_FALSE(bitmap.transparent());
  for (int y = 0; y < recipe.height; ++y) {
    for (int x = 0; x < recipe.width; ++x) {
      // ASSERT stops at the first wrong pixel, so one fault gives a single message with its
      // coordinates.
      ASSERT_EQ(bitmap.colourAt(x, y), ExpectedColour(recipe, x, y)) << "at " << x << "," << y;
    }
  }
}

// The name lambda builds names such as "type0_depth2_adam7", and adds the suffix only for the
// interlaced half.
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
      // The parameter is the (LayoutCase, interlaced) tuple from Combine.
      const LayoutCase& layout = std::get<0>(param.param);
      return "type" + std::to_string(layout.colourType) + "_depth" +
             std::to_string(layout.bitDepth) + (std::get<1>(param.param) ? "_adam7" : "");
    });

TEST(PngDecoder, TwoBitSamplesSitInTheHighAndLowNibbles) {
  // A 3 by 1 gray image at 2 bits decodes into Indexed4, per the layout table, so two pixels share
  // a byte.
  PngRecipe recipe = test::MakePngRecipe(3, 1, 0, 2);
  // The samples pass as indices unscaled: 3 stays 3, not 255.
  recipe.samples = {3, 1, 2};
  const Bitmap bitmap = Decode(test::WritePng(recipe));
  // The first pixel takes the high nibble and the second the low one: 3 and 1 make 0x31.
  EXPECT_EQ(bitmap.row(0)[0], 0x31);
  // The third pixel fills the high nibble of the second byte, and its unused low nibble reads as
  // 0: 0x20.
  EXPECT_EQ(bitmap.row(0)[1], 0x20);
}

// Every alpha value over a dark colour, at both depths: a 16-bit pixel
// blends by the high bytes of its samples, its low bytes play no part.
TEST(PngDecoder, AlphaBlendsOverWhiteAtEveryValue) {
  const Rgb stored{200, 90, 0};
  for (const int colourType : {6, 4}) {
    for (const int bitDepth : {8, 16}) {
      SCOPED_TRACE("colour type " + std::to_string(colourType) + ", " + std::to_string(bitDepth) +
                   " bits");
      // At 16 bits the 8-bit value moves to the high byte. The low byte is filled with 0xA5 so
      // that any use of it would change the result: alpha 128 becomes 0x80A5.
      const int shift = bitDepth == 16 ? 8 : 0;
      const std::uint16_t lowByte = bitDepth == 16 ? 0xA5 : 0;
      const auto sample = [&](int value) {
        return static_cast<std::uint16_t>(value << shift | lowByte);
      };
      // Each of the 256 pixels in the row carries its own alpha value, equal to its x.
      PngRecipe recipe = test::MakePngRecipe(256, 1, colourType, bitDepth);
      for (int alpha = 0; alpha < 256; ++alpha) {
        if (colourType == 6) {
          recipe.samples.insert(recipe.samples.end(), {sample(stored.red), sample(stored.green),
                                                       sample(stored.blue), sample(alpha)});
        } else {
          // Gray with alpha uses the green component as its gray level.
          recipe.samples.insert(recipe.samples.end(), {sample(stored.green), sample(alpha)});
        }
      }
      const Bitmap bitmap = Decode(test::WritePng(recipe));
      for (int alpha = 0; alpha < 256; ++alpha) {
        const auto a = static_cast<std::uint8_t>(alpha);
        const Rgb expected =
            colourType == 6 ? Rgb{AlphaOverWhite(stored.red, a), AlphaOverWhite(stored.green, a),
                                  AlphaOverWhite(stored.blue, a)}
                            : Rgb{AlphaOverWhite(stored.green, a), AlphaOverWhite(stored.green, a),
                                  AlphaOverWhite(stored.green, a)};
        ASSERT_EQ(bitmap.colourAt(alpha, 0), expected) << "alpha " << alpha;
      }
    }
  }
}

// A tRNS table that makes no key blends the palette over white, so every
// pixel of an entry shows that entry's blend; a key table keeps the palette.
TEST(PngDecoder, PartialPaletteAlphaBlendsTheEntriesOverWhite) {
  // Builds a 4-pixel row in which pixel i uses palette entry i, so each entry's treatment is seen
  // on its own.
  const auto decodeWith = [](std::vector<std::uint8_t> paletteAlpha) {
    PngRecipe recipe = test::MakePngRecipe(4, 1, 3, 8);
    recipe.palette = {{10, 20, 30}, {200, 100, 0}, {0, 0, 255}, {40, 50, 60}};
    recipe.paletteAlpha = std::move(paletteAlpha);
    recipe.samples = {0, 1, 2, 3};
    return Decode(test::WritePng(recipe));
  };
  // Alpha 0, 128 and 255 cover entries 0 to 2. A 128 is neither 0 nor 255, so no key can be made
  // and the palette itself is blended. The layout stays Indexed8.
  const Bitmap partial = decodeWith({0, 128, 255});  // entry 3 past the table: opaque
  EXPECT_FALSE(partial.transparent());
  EXPECT_EQ(partial.pixelFormat(), PixelFormat::Indexed8);
  // Entry 0 has alpha 0, so over white it shows pure white.
  EXPECT_EQ(partial.colourAt(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(partial.colourAt(1, 0),
            (Rgb{AlphaOverWhite(200, 128), AlphaOverWhite(100, 128), AlphaOverWhite(0, 128)}));
  // Alpha 255 leaves the entry as stored.
  EXPECT_EQ(partial.colourAt(2, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(partial.colourAt(3, 0), (Rgb{40, 50, 60}));

  // Exactly one entry has alpha 0 and the rest are opaque. That becomes a transparency key, and
  // the palette colours stay unblended.
  const Bitmap key = decodeWith({255, 0});
  EXPECT_TRUE(key.transparent());
  EXPECT_EQ(key.colourAt(1, 0), (Rgb{200, 100, 0}));
}

// `key` holds the tRNS samples for gray or RGB files, where gray uses only the first.
// `paletteAlpha` is the tRNS table for indexed files. `expected` is the transparent colour at 8
// bits, or nullopt when the bitmap must not be transparent.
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
  // A small 4 by 2 pattern is enough, since only the key is checked.
  PngRecipe recipe = PatternRecipe(c.colourType, c.bitDepth, false, 4, 2);
  recipe.key = c.key;
  recipe.paletteAlpha = c.paletteAlpha;
  const Bitmap bitmap = Decode(test::WritePng(recipe));
  EXPECT_EQ(bitmap.transparent(), c.expected.has_value());
  // The colour is compared only when a key is expected. With no key, transparentColour is never
  // read.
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
  // At 4 bits gray samples run from 0 to 15, and the big-endian tRNS value 0x0010 is 16.
  // WithChunkBefore puts the chunk ahead of the image data.
  PngRecipe recipe = PatternRecipe(0, 4, false, 4, 2);
  auto file = test::WritePng(recipe);
  file = test::WithChunkBefore(file, "IDAT", "tRNS", {0x00, 0x10});
  EXPECT_FALSE(Decode(file).transparent());
}

// --- Files libpng alone would refuse, read as the contract says -------------------

std::vector<std::uint8_t> SmallRgbFile() {
  // A 9 by 5 interlaced 8-bit RGB file, shared as the base of the tolerance and error tests.
  return test::WritePng(PatternRecipe(2, 8, true, 9, 5));
}

// Compares the sizes first, then every pixel through colourAt. Two bitmaps of different layouts
// still match when they show the same colours.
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
    // The length is big-endian: IHDR's 13 puts its checksum at 8 + 8 + 13 = 29, and the next chunk
    // at 33.
    const std::uint32_t length =
        (std::uint32_t{file[at]} << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
    // Flipping the first checksum byte breaks the checksum and leaves every length and payload as
    // it was.
    file[at + 8 + length] ^= 0x5A;
    at += 12 + length;
  }
  ExpectSamePixels(Decode(file), reference);
}

TEST(PngDecoder, ChunksItDoesNotKnowAreSkipped) {
  const auto plain = SmallRgbFile();
  auto file = test::WithChunkBefore(plain, "IDAT", "prVt", {1, 2, 3});
  // An upper-case first letter marks a chunk as critical under the PNG standard. It is still
  // skipped.
  file = test::WithChunkBefore(file, "IDAT", "CRIT", {4, 5});  // unknown, marked critical
  file = test::WithChunkBefore(file, "IDAT", "gAMA", {0, 0, 0, 1});
  // A damaged iCCP chunk may change the colour description but not the pixels.
  file = test::WithChunkBefore(file, "IDAT", "iCCP", {'x', 0, 0, 0xFF, 0xFF});  // damaged
  ExpectSamePixels(Decode(file), Decode(plain));
}

TEST(PngDecoder, CompressionAndFilterMethodOneReadAsZero) {
  const auto plain = SmallRgbFile();
  auto file = plain;
  // IHDR payload bytes 10 and 11 hold the compression and filter methods. Setting both to 1 must
  // decode like 0, while 2 is refused in the error cases.
  file[test::kIhdrPayloadOffset + 10] = 1;
  file[test::kIhdrPayloadOffset + 11] = 1;
  ExpectSamePixels(Decode(file), Decode(plain));
}

TEST(PngDecoder, FileWithoutIendStillDecodes) {
  const auto plain = SmallRgbFile();
  // The last 12 bytes are the empty IEND chunk: length, type and checksum with no payload.
  const std::vector<std::uint8_t> file(plain.begin(), plain.end() - 12);
  ExpectSamePixels(Decode(file), Decode(plain));
}

// --- The iCCP chunk's profile --------------------------------------------------------

std::unique_ptr<EncodedPicture> Open(const std::vector<std::uint8_t>& file) {
  return OpenPngPicture(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())));
}

// The profile bytes the picture describes its colours with; nothing without one.
std::optional<std::vector<std::uint8_t>> DescribedProfile(const std::vector<std::uint8_t>& file) {
  // Each open reads the file again from its bytes.
  const ColourDescription description = Open(file)->colourDescription();
  if (const auto* icc = std::get_if<IccProfile>(&description))
    return icc->bytes;
  // Without a profile the description must be monostate. A failed EXPECT still returns nullopt so
  // the caller's comparison also runs.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(description));
  return std::nullopt;
}

TEST(PngIccProfile, InflatedFromTheChunkBeforeTheImageData) {
  const test::ProfileBytes profile = test::DisplayP3Profile();
  const auto plain = test::WritePng(PatternRecipe(2, 8, false, 4, 2));
  EXPECT_EQ(DescribedProfile(plain), std::nullopt);
  // WithPngIccProfile adds an iCCP chunk, and the profile must come back byte for byte.
  EXPECT_EQ(DescribedProfile(test::WithPngIccProfile(plain, profile)), profile);
  // After the image data it is out of place, and not read.
  const auto late = test::WithChunkBefore(plain, "IEND", "iCCP",
                                          std::vector<std::uint8_t>{'i', 0, 0, 0x78, 0x9C});
  EXPECT_EQ(DescribedProfile(late), std::nullopt);
}

TEST(PngIccProfile, GrayFilesWithOrWithoutAlphaAreGray) {
  for (const int colourType : {0, 2, 3, 4, 6}) {
    const auto file = test::WritePng(PatternRecipe(colourType, 8, false, 4, 2));
    const PictureColours expected =
        colourType == 0 || colourType == 4 ? PictureColours::Gray : PictureColours::Rgb;
    EXPECT_EQ(Open(file)->colours(), expected) << "colour type " << colourType;
  }
}

// What could be had of a damaged chunk is handed on, for the colour planner
// to set aside; the pixels are unaffected.
TEST(PngIccProfile, DamagedChunksGiveWhatCouldBeInflated) {
  const test::ProfileBytes profile = test::AdobeRgbProfile();
  const auto plain = test::WritePng(PatternRecipe(2, 8, false, 4, 2));
  // The deflated stream loses its last bytes.
  std::vector<std::uint8_t> payload = test::PngIccpPayload(profile);
  // Dropping the last 40 bytes of the payload cuts the zlib stream, so inflation stops early.
  payload.resize(payload.size() - 40);
  const auto cut = test::WithChunkBefore(plain, "IDAT", "iCCP", payload);
  const auto shortened = DescribedProfile(cut);
  ASSERT_TRUE(shortened.has_value());
  EXPECT_LT(shortened->size(), profile.size());
  // What was inflated must be a true prefix of the profile.
  EXPECT_TRUE(std::equal(shortened->begin(), shortened->end(), profile.begin()));
  ExpectSamePixels(Decode(cut), Decode(plain));

  // Each broken payload gives an empty vector, not nullopt. A present but unreadable chunk is kept
  // apart from no chunk at all.
  const std::vector<std::vector<std::uint8_t>> broken = {
      {'i', 'c', 'c'},                   // no zero byte after the name
      {0, 0, 0x78, 0x9C, 1, 2},          // no name
      {'i', 0, 1, 0x78, 0x9C, 1, 2, 3},  // another compression method
      {'i', 0, 0, 0x12, 0x34, 0x56},     // no zlib stream
  };
  // Each damaged payload is tried on its own copy of the plain file.
  for (const auto& brokenPayload : broken) {
    const auto file = test::WithChunkBefore(plain, "IDAT", "iCCP", brokenPayload);
    EXPECT_EQ(DescribedProfile(file), std::vector<std::uint8_t>());
  }
}

// However much the stream would inflate to, no more than the profile's
// declared size is inflated.
TEST(PngIccProfile, InflatesNoFurtherThanTheDeclaredSize) {
  test::ProfileBytes padded = test::DisplayP3Profile();
  const std::size_t declared = padded.size();
  // `declared` is the profile's length before padding. The 100000 extra bytes are deflated into
  // the stream but must not come back.
  padded.resize(declared + 100000, 0x55);
  const auto file =
      test::WithPngIccProfile(test::WritePng(PatternRecipe(2, 8, false, 4, 2)), padded);
  const auto described = DescribedProfile(file);
  ASSERT_TRUE(described.has_value());
  EXPECT_EQ(described->size(), declared);
}

// --- Error texts --------------------------------------------------------------------

// A one-row 8-bit gray file whose single scanline starts with `filterType`.
std::vector<std::uint8_t> GrayFileWithFilterType(std::uint8_t filterType) {
  // A 4 by 1 gray file at 8 bits has scanlines of one filter byte and 4 samples, which is the
  // shape of `raw`.
  auto file = test::WritePng(PatternRecipe(0, 8, false, 4, 1));
  const std::uint8_t raw[] = {filterType, 1, 2, 3, 4};
  // compressBound gives room for the worst case, and the buffer is then trimmed to the size zlib
  // reports.
  std::vector<std::uint8_t> compressed(compressBound(sizeof raw));
  uLongf size = compressed.size();
  compress(compressed.data(), &size, raw, sizeof raw);
  compressed.resize(size);
  // Drop the file's own image data and put ours in its place.
  const auto idat = std::search(file.begin(), file.end(), "IDAT", "IDAT" + 4) - 4;
  // Erasing to the end removes every IDAT and the IEND with them.
  file.erase(idat, file.end());
  // A new empty IEND with a zero checksum, which the reader does not verify.
  const std::uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
  file.insert(file.end(), std::begin(iend), std::end(iend));
  return test::WithChunkBefore(file, "IEND", "IDAT", compressed);
}

// Overwrites one IHDR payload byte. Field 8 is the bit depth, 9 the colour type, 10 compression,
// 11 filter and 12 interlace. Each call that leaves out `file` gets a fresh file.
std::vector<std::uint8_t> WithHeaderField(std::size_t field, std::uint8_t value,
                                          std::vector<std::uint8_t> file = SmallRgbFile()) {
  file[test::kIhdrPayloadOffset + field] = value;
  return file;
}

std::vector<std::uint8_t> WithColourAndDepth(int colourType, int depth) {
  // The depth is written first and the colour type into that same file, so both changes land
  // together.
  return WithHeaderField(9, static_cast<std::uint8_t>(colourType),
                         WithHeaderField(8, static_cast<std::uint8_t>(depth)));
}

std::vector<std::uint8_t> WithSize(std::uint32_t width, std::uint32_t height) {
  auto file = SmallRgbFile();
  for (int i = 0; i < 4; ++i) {
    // Width and height are written big-endian at payload offsets 0 and 4: 0x80000000 becomes 80 00
    // 00 00.
    file[test::kIhdrPayloadOffset + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    file[test::kIhdrPayloadOffset + 4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return file;
}

struct ErrorCase {
  const char* name;
  std::vector<std::uint8_t> file;
  Refusal refusal;
};

std::vector<ErrorCase> ErrorCases() {
  const auto good = SmallRgbFile();
  std::vector<std::uint8_t> damaged = good;
  // The IEND takes the last 12 bytes, so bytes 30 and 40 from the end fall inside the IDAT
  // payload.
  damaged[damaged.size() - 30] ^= 0xFF;  // inside the compressed data
  damaged[damaged.size() - 40] ^= 0xFF;
  // Cutting at half ends the file in the middle of its image data.
  const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  // Bytes 16 to 28 are IHDR's 13-byte payload, just past the signature and the chunk's length and
  // type. They are reused as a second header.
  const std::vector<std::uint8_t> ihdr(good.begin() + 16, good.begin() + 29);
  const Refusal notPng{PngRefusal::NotPng};
  const Refusal readError{PngRefusal::ReadError};
  // Wraps a failed check into the refusal the decoder should give for it.
  const auto check = [](FailedCheck failed) { return Refusal{PngRefusal::Check, failed}; };
  // Half a signature counts as not PNG. A signature followed straight by IEND, with no header, is
  // a read error and not a named check. Each depth that is wrong for its colour type names the
  // check of that type: gray, gray with alpha, or the others.
  return {
      {"empty", {}, notPng},
      {"signatureOnlyHalf", {0x89, 'P', 'N', 'G'}, notPng},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0}, notPng},
      {"secondHeader", test::WithChunkBefore(good, "IDAT", "IHDR", ihdr),
       check(FailedCheck::PngSecondHeader)},
      {"colourType1", WithColourAndDepth(1, 8), check(FailedCheck::PngColourType)},
      {"colourType5", WithColourAndDepth(5, 8), check(FailedCheck::PngColourType)},
      {"colourType7", WithColourAndDepth(7, 8), check(FailedCheck::PngColourType)},
      {"compression2", WithHeaderField(10, 2), check(FailedCheck::PngCompression)},
      {"filter2", WithHeaderField(11, 2), check(FailedCheck::PngFilter)},
      {"interlace2", WithHeaderField(12, 2), check(FailedCheck::PngInterlace)},
      {"gray3", WithColourAndDepth(0, 3), check(FailedCheck::PngGrayBitDepth)},
      {"gray32", WithColourAndDepth(0, 32), check(FailedCheck::PngGrayBitDepth)},
      {"grayAlpha4", WithColourAndDepth(4, 4), check(FailedCheck::PngGrayAlphaDepth)},
      {"rgb4", WithColourAndDepth(2, 4), check(FailedCheck::PngBitDepth)},
      {"rgbAlpha1", WithColourAndDepth(6, 1), check(FailedCheck::PngBitDepth)},
      {"indexed16", WithColourAndDepth(3, 16), check(FailedCheck::PngBitDepth)},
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

TEST(PngDecoder, FailsWithTheCheckOfEachFault) {
  // Every case runs before the test ends, and the refusal kind and the check are reported apart,
  // each with the case's name.
  for (const ErrorCase& c : ErrorCases()) {
    const Refusal refusal = RefusalOf(c.file);
    EXPECT_EQ(refusal.refusal, c.refusal.refusal) << c.name;
    EXPECT_EQ(refusal.check, c.refusal.check) << c.name;
  }
}

TEST(PngDecoder, FilterTypesUpToFourAreRead) {
  // With no row above, filter type 4 predicts from the left pixel only, since the above and
  // upper-left are 0. So 1, 2, 3 and 4 decode to 1, 3, 6 and 10, and pixel 3 is gray 10.
  EXPECT_EQ(Decode(GrayFileWithFilterType(4)).colourAt(3, 0), (Rgb{10, 10, 10}));
}

}  // namespace
}  // namespace tavistry
