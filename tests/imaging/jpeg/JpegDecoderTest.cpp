// JPEG decoding: every scale and layout against libjpeg's own output, cut-short
// files, four-component files, rejected files and headers that claim too much.
#include "JpegDecoder.h"

#include <gtest/gtest.h>

#include <new>
#include <span>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/io/MemorySource.h"
#include "imaging/jpeg/JpegPreview.h"
#include "support/JpegFixtures.h"

namespace tavistry {
namespace {

using test::JpegLayout;

JpegHeader ReadJpegHeader(std::span<const std::uint8_t> file) {
  return tavistry::ReadJpegHeader(MemorySource(file));
}

// The whole picture at scale, as a picture opened on it decodes it, its
// warnings added to warnings.
Bitmap DecodeJpeg(std::span<const std::uint8_t> file, JpegScale scale, DecodeReport& warnings) {
  const MemorySource source(file);
  return tavistry::DecodeJpeg(source, tavistry::ReadJpegHeader(source), scale, warnings);
}

// The same, its warnings ignored.
Bitmap DecodeJpeg(std::span<const std::uint8_t> file, JpegScale scale) {
  DecodeReport ignored;
  return DecodeJpeg(file, scale, ignored);
}

// Its rows at scale into sink, as a picture opened on it streams them.
void DecodeJpegRows(std::span<const std::uint8_t> file, JpegScale scale, RowSink& sink,
                    DecodeReport& warnings) {
  const MemorySource source(file);
  tavistry::DecodeJpegRows(source, tavistry::ReadJpegHeader(source), scale, sink, warnings);
}

// A consumer that must never be reached.
class RefusingSink final : public RowSink {
 public:
  void begin(const RowFormat&) override { ADD_FAILURE() << "rows announced"; }
  void takeRows(std::span<const std::uint8_t* const>) override { ADD_FAILURE() << "rows given"; }
};

constexpr JpegScale kAllScales[] = {JpegScale::Full, JpegScale::Half, JpegScale::Quarter,
                                    JpegScale::Eighth};

// Compares a decoded bitmap with libjpeg's reference decode, pixel by pixel.
void ExpectSameAsLibjpeg(const Bitmap& bitmap, const test::ReferenceDecode& reference) {
  ASSERT_EQ(bitmap.width(), reference.width);
  ASSERT_EQ(bitmap.height(), reference.height);
  if (reference.components == 1) {
    ASSERT_EQ(bitmap.pixelFormat(), PixelFormat::Indexed8);
    ASSERT_EQ(bitmap.colourTable().size(), reference.grayTable.size());
    for (std::size_t i = 0; i < reference.grayTable.size(); ++i) {
      const std::uint8_t level = reference.grayTable[i];
      ASSERT_EQ(bitmap.colourTable()[i], (Rgb{level, level, level})) << "entry " << i;
    }
  } else {
    ASSERT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
  }
  const auto components = static_cast<std::size_t>(reference.components);
  int mismatches = 0;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* expected =
        reference.samples.data() + static_cast<std::size_t>(y * reference.width) * components;
    const std::uint8_t* actual = bitmap.row(y);
    for (std::int32_t x = 0; x < bitmap.width(); ++x) {
      const auto at = static_cast<std::size_t>(x);
      const bool same = components == 1 ? actual[at] == expected[at]
                                        : actual[3 * at] == expected[3 * at + 2] &&
                                              actual[3 * at + 1] == expected[3 * at + 1] &&
                                              actual[3 * at + 2] == expected[3 * at];
      if (!same && ++mismatches <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

struct LayoutCase {
  const char* name;
  JpegLayout layout;
  int width, height;
};

class JpegEveryScale : public testing::TestWithParam<LayoutCase> {};

TEST_P(JpegEveryScale, DecodesAsLibjpegDoes) {
  const LayoutCase& c = GetParam();
  const auto file = test::MakeJpeg(c.width, c.height, c.layout);
  const JpegHeader header = ReadJpegHeader(file);
  EXPECT_EQ(header.width, c.width);
  EXPECT_EQ(header.height, c.height);
  EXPECT_EQ(header.grayscale,
            c.layout == JpegLayout::Gray || c.layout == JpegLayout::ProgressiveGray);
  EXPECT_EQ(header.progressive,
            c.layout == JpegLayout::Progressive420 || c.layout == JpegLayout::ProgressiveGray);
  for (const JpegScale scale : kAllScales) {
    SCOPED_TRACE(static_cast<int>(scale));
    const Bitmap bitmap = DecodeJpeg(file, scale);
    EXPECT_EQ(bitmap.width(), ScaledSide(c.width, scale));
    EXPECT_EQ(bitmap.height(), ScaledSide(c.height, scale));
    ExpectSameAsLibjpeg(bitmap, test::DecodeWithLibjpeg(file, static_cast<int>(scale)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, JpegEveryScale,
    testing::Values(LayoutCase{"baseline_420_odd_size", JpegLayout::Ycc420, 61, 37},
                    LayoutCase{"baseline_444", JpegLayout::Ycc444, 40, 24},
                    LayoutCase{"progressive_420", JpegLayout::Progressive420, 53, 45},
                    LayoutCase{"grayscale", JpegLayout::Gray, 47, 31},
                    LayoutCase{"progressive_grayscale", JpegLayout::ProgressiveGray, 35, 50},
                    LayoutCase{"restart_intervals", JpegLayout::RestartIntervals, 64, 48},
                    LayoutCase{"arithmetic_coded", JpegLayout::ArithmeticCoded, 30, 20},
                    LayoutCase{"one_pixel", JpegLayout::Ycc420, 1, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JpegDecoder, GrayTableHas236EvenlySpreadLevels) {
  const Bitmap bitmap = DecodeJpeg(test::MakeJpeg(16, 16, JpegLayout::Gray), JpegScale::Full);
  const std::vector<Rgb>& table = bitmap.colourTable();
  ASSERT_EQ(table.size(), 236u);
  EXPECT_EQ(table.front(), kBlack);
  EXPECT_EQ(table.back(), kWhite);
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_GT(table[i].red, table[i - 1].red);
    EXPECT_EQ(table[i].red, table[i].green);
    EXPECT_EQ(table[i].red, table[i].blue);
  }
}

TEST(JpegDecoder, CutShortFilesDecodeAsLibjpegPadsThem) {
  for (const JpegLayout layout :
       {JpegLayout::Ycc420, JpegLayout::Progressive420, JpegLayout::Gray}) {
    auto file = test::MakeJpeg(64, 64, layout);
    file.resize(file.size() * 2 / 3);
    for (const JpegScale scale : {JpegScale::Full, JpegScale::Eighth}) {
      SCOPED_TRACE(static_cast<int>(scale));
      ExpectSameAsLibjpeg(DecodeJpeg(file, scale),
                          test::DecodeWithLibjpeg(file, static_cast<int>(scale)));
    }
  }
}

struct FourComponentCase {
  const char* name;
  bool ycck, adobeMarker;
  std::uint8_t stored[4];
  Rgb expected;
};

class JpegFourComponents : public testing::TestWithParam<FourComponentCase> {};

TEST_P(JpegFourComponents, ConvertToRgb) {
  const FourComponentCase& c = GetParam();
  const auto file = test::MakeFourComponentJpeg(16, 16, c.stored, c.ycck, c.adobeMarker);
  for (const JpegScale scale : kAllScales) {
    const Bitmap bitmap = DecodeJpeg(file, scale);
    ASSERT_EQ(bitmap.pixelFormat(), PixelFormat::Bgr24);
    ASSERT_EQ(bitmap.width(), ScaledSide(16, scale));
    for (std::int32_t y = 0; y < bitmap.height(); ++y) {
      for (std::int32_t x = 0; x < bitmap.width(); ++x) {
        const Rgb colour = bitmap.colourAt(x, y);
        // A flat picture survives the lossy round trip to within a step or two.
        EXPECT_NEAR(colour.red, c.expected.red, 2);
        EXPECT_NEAR(colour.green, c.expected.green, 2);
        EXPECT_NEAR(colour.blue, c.expected.blue, 2);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegFourComponents,
    testing::Values(
        // Adobe files store inverted ink: 255 is no ink. Orange with half key.
        FourComponentCase{"adobe_cmyk", false, true, {255, 128, 0, 128}, {128, 64, 0}},
        FourComponentCase{"adobe_ycck", true, true, {255, 128, 0, 128}, {128, 64, 0}},
        FourComponentCase{"adobe_cmyk_white", false, true, {255, 255, 255, 255}, kWhite},
        // Without the marker the values are plain ink amounts.
        FourComponentCase{"plain_cmyk", false, false, {0, 127, 255, 0}, {255, 128, 0}},
        FourComponentCase{"plain_cmyk_full_key", false, false, {0, 0, 0, 255}, kBlack}),
    [](const auto& test) { return std::string(test.param.name); });

struct RejectedCase {
  const char* name;
  std::vector<std::uint8_t> file;
  int messageCode;
};

class JpegRejected : public testing::TestWithParam<RejectedCase> {};

TEST_P(JpegRejected, FailsWithLibjpegsMessageNumber) {
  const RejectedCase& c = GetParam();
  try {
    DecodeJpeg(c.file, JpegScale::Full);
    FAIL() << "decoding should fail";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().libraryCode, c.messageCode);
  }
  try {
    ReadJpegHeader(c.file);
    FAIL() << "reading the header should fail";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().libraryCode, c.messageCode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegRejected,
    testing::Values(
        RejectedCase{"zero_bytes", {}, JERR_INPUT_EMPTY},
        RejectedCase{"png_signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, JERR_NO_SOI},
        RejectedCase{"twelve_bit_samples",
                     test::WithPrecision(test::MakeJpeg(8, 8, JpegLayout::Gray), 12),
                     JERR_BAD_PRECISION},
        RejectedCase{"zero_width",
                     test::WithFrameSize(test::MakeJpeg(8, 8, JpegLayout::Gray), 0, 8),
                     JERR_EMPTY_IMAGE},
        RejectedCase{"header_only", {0xFF, 0xD8, 0xFF, 0xD9}, JERR_NO_IMAGE}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JpegDecoder, HeaderClaimingHugePixelsFailsBeforeAllocating) {
  // A few hundred bytes announcing 65500 x 65500: at full size the pixels
  // alone would take 12 GiB, so the decode refuses before allocating them.
  const auto file = test::WithFrameSize(test::MakeJpeg(16, 16, JpegLayout::Ycc420), 65500, 65500);
  EXPECT_EQ(ReadJpegHeader(file).width, 65500);
  EXPECT_THROW(DecodeJpeg(file, JpegScale::Full), std::bad_alloc);
}

TEST(JpegDecoder, ProgressiveHeaderClaimingHugeBuffersFails) {
  // Progressive files buffer the whole image's coefficients whatever the
  // scale; libjpeg's memory limit turns a made-up size into a failed decode.
  // (Into a whole bitmap, the 8188 x 8188 pixels are refused even before that.)
  const auto file =
      test::WithFrameSize(test::MakeJpeg(16, 16, JpegLayout::Progressive420), 65500, 65500);
  EXPECT_THROW(DecodeJpeg(file, JpegScale::Eighth), std::bad_alloc);
  RefusingSink sink;
  DecodeReport warnings;
  try {
    DecodeJpegRows(file, JpegScale::Eighth, sink, warnings);
    ADD_FAILURE() << "a few hundred bytes cannot fill 65500 x 65500";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().libraryCode, JERR_NO_BACKING_STORE);
    EXPECT_EQ(error.fault().kind, ImagingFailure::OutOfMemory);
    EXPECT_EQ(error.fault().width, 65500);
    EXPECT_EQ(error.fault().height, 65500);
  }
}

// A baseline file would stream its rows without buffering anything, but a few
// hundred bytes still cannot justify 65500 x 65500 pixels: the decode fails
// before the first row instead of spending seconds on pixels of nothing.
TEST(JpegDecoder, BaselineHeaderClaimingHugeSizeFailsBeforeAnyRow) {
  const auto file = test::WithFrameSize(test::MakeJpeg(16, 16, JpegLayout::Ycc420), 65500, 65500);
  ASSERT_LT(file.size(), 1000u);
  RefusingSink sink;
  DecodeReport warnings;
  EXPECT_THROW(DecodeJpegRows(file, JpegScale::Eighth, sink, warnings), std::bad_alloc);
}

// file with bytes put in just before its end-of-image marker, the last two bytes.
std::vector<std::uint8_t> BeforeEndMarker(std::vector<std::uint8_t> file,
                                          const std::vector<std::uint8_t>& bytes) {
  file.insert(file.end() - 2, bytes.begin(), bytes.end());
  return file;
}

// libjpeg finds some damage only after the last row, on its way to the end of
// the image; every decode reads that far, so the damage is reported, while the
// pixels stay those of the undamaged file and a failure there fails nothing.
TEST(JpegDecoder, DamageAfterTheLastRowIsReported) {
  // Bytes where only a marker may be; the entropy decoder may already have
  // taken the first few into its bit buffer, so there are enough to be seen.
  const std::vector<std::uint8_t> kJunk(16, 0x5A);
  constexpr const char* kExtraneous = "extraneous bytes before marker 0xd9";
  const struct {
    const char* name;
    JpegLayout layout;
    std::vector<std::uint8_t> inserted;
    bool appended;        // after the end-of-image marker instead of before it
    const char* warning;  // part of the damaged-data text; null: none
  } cases[] = {
      {"whole", JpegLayout::Ycc420, {}, false, nullptr},
      {"extraneous_bytes", JpegLayout::Ycc420, kJunk, false, kExtraneous},
      {"extraneous_bytes_gray", JpegLayout::Gray, kJunk, false, kExtraneous},
      {"extraneous_bytes_progressive", JpegLayout::Progressive420, kJunk, false, kExtraneous},
      // A second frame header: libjpeg stops with an error after the last row.
      {"second_frame_header",
       JpegLayout::Ycc420,
       {0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0},
       false,
       "two SOF markers"},
      {"bytes_after_the_end", JpegLayout::Ycc420, {1, 2, 3}, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> whole = test::MakeJpeg(61, 37, c.layout);
    std::vector<std::uint8_t> file = whole;
    if (c.appended) {
      file.insert(file.end(), c.inserted.begin(), c.inserted.end());
    } else {
      file = BeforeEndMarker(file, c.inserted);
    }
    for (const JpegScale scale : {JpegScale::Full, JpegScale::Quarter}) {
      SCOPED_TRACE(static_cast<int>(scale));
      DecodeReport copied;
      const Bitmap bitmap = DecodeJpeg(file, scale, copied);
      DecodeReport streamed;
      BitmapFromRows rows;
      DecodeJpegRows(file, scale, rows, streamed);
      EXPECT_EQ(streamed.warnings(), copied.warnings());
      if (c.warning == nullptr) {
        EXPECT_TRUE(copied.empty());
      } else {
        ASSERT_EQ(copied.warnings().size(), 1u);
        EXPECT_EQ(copied.warnings()[0].kind, DecodeWarningKind::DamagedData);
        EXPECT_NE(copied.warnings()[0].detail.find(c.warning), std::string::npos)
            << copied.warnings()[0].detail;
      }
      const test::ReferenceDecode reference =
          test::DecodeWithLibjpeg(whole, static_cast<int>(scale));
      ExpectSameAsLibjpeg(bitmap, reference);
      ExpectSameAsLibjpeg(rows.take(), reference);
    }
    if (c.layout != JpegLayout::Gray) {
      const Bitmap preview = DecodeJpegPreview(file);
      const Bitmap expected = DecodeJpegPreview(whole);
      ASSERT_EQ(preview.height(), expected.height());
      for (std::int32_t y = 0; y < preview.height(); ++y)
        ASSERT_TRUE(
            std::equal(preview.row(y), preview.row(y) + 3 * preview.width(), expected.row(y)));
    }
  }
}

}  // namespace
}  // namespace tavistry
