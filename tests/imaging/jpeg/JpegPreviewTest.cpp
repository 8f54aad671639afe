// The preview decode: libjpeg's own full-size output for the layouts a viewer
// meets, gray widened to three channels, and rejected or oversized data.
#include "imaging/jpeg/JpegPreview.h"

#include <gtest/gtest.h>

#include <new>

#include "imaging/ImagingError.h"
#include "support/JpegFixtures.h"

namespace tavistry {
namespace {

using test::JpegLayout;

// Each case feeds its layout, size and quality straight to MakeJpeg, so one case is one generated
// file.
struct ColourCase {
  const char* name;
  JpegLayout layout;
  int width, height, quality;
};

class JpegPreviewColour : public testing::TestWithParam<ColourCase> {};

TEST_P(JpegPreviewColour, MatchesLibjpegFullSizeDecode) {
  const ColourCase& c = GetParam();
  const std::vector<std::uint8_t> file = test::MakeJpeg(c.width, c.height, c.layout, c.quality);
  // The reference is read as packed red, green, blue with rows of exactly 3 * width bytes, which
  // is how the row pointer below steps through it.
  const test::ReferenceDecode reference = test::DecodeWithLibjpeg(file, 1);

  const Bitmap preview = DecodeJpegPreview(file);

  ASSERT_EQ(preview.pixelFormat(), PixelFormat::Bgr24);
  ASSERT_EQ(preview.width(), reference.width);
  ASSERT_EQ(preview.height(), reference.height);
  int mismatches = 0;
  for (std::int32_t y = 0; y < preview.height(); ++y) {
    // For the 37-pixel-wide case, row 2 starts at byte 2 * 3 * 37 = 222 of the reference samples.
    const std::uint8_t* rgb = reference.samples.data() +
                              static_cast<std::size_t>(y) * 3 * static_cast<std::size_t>(c.width);
    const std::uint8_t* bgr = preview.row(y);
    for (std::int32_t x = 0; x < preview.width(); ++x, rgb += 3, bgr += 3) {
      // The preview stores blue first, so its bytes are matched against the reference in reverse
      // order; only the first three mismatches are reported, but all are counted for the check
      // below.
      if ((bgr[0] != rgb[2] || bgr[1] != rgb[1] || bgr[2] != rgb[0]) && ++mismatches <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Odd sizes leave partial 4:2:0 blocks at the right and bottom edges; quality 1
// makes the blocks as coarse as they get.
INSTANTIATE_TEST_SUITE_P(
    Layouts, JpegPreviewColour,
    testing::Values(ColourCase{"Baseline420", JpegLayout::Ycc420, 37, 23, 85},
                    ColourCase{"Baseline420Quality1", JpegLayout::Ycc420, 64, 48, 1},
                    ColourCase{"Baseline444", JpegLayout::Ycc444, 20, 17, 90},
                    ColourCase{"Progressive420", JpegLayout::Progressive420, 33, 41, 75},
                    ColourCase{"RestartIntervals", JpegLayout::RestartIntervals, 50, 30, 90}),
    [](const testing::TestParamInfo<ColourCase>& param) { return param.param.name; });

// The 19 x 11 size is odd on both axes, and every pixel must have equal blue, green and red.
TEST(JpegPreview, GrayDataBecomesThreeEqualChannels) {
  const Bitmap preview = DecodeJpegPreview(test::MakeJpeg(19, 11, JpegLayout::Gray));

  ASSERT_EQ(preview.pixelFormat(), PixelFormat::Bgr24);
  ASSERT_EQ(preview.width(), 19);
  ASSERT_EQ(preview.height(), 11);
  bool sawShades = false;
  for (std::int32_t y = 0; y < preview.height(); ++y) {
    const std::uint8_t* bgr = preview.row(y);
    for (std::int32_t x = 0; x < preview.width(); ++x, bgr += 3) {
      ASSERT_EQ(bgr[0], bgr[1]);
      ASSERT_EQ(bgr[1], bgr[2]);
      // Equal channels alone would also pass for a flat picture, so at least one pixel must differ
      // from the top-left one.
      sawShades = sawShades || bgr[0] != preview.row(0)[0];
    }
  }
  EXPECT_TRUE(sawShades);  // a gradient, not one flat level
}

TEST(JpegPreview, RejectedDataThrowsLibjpegMessage) {
  const std::vector<std::uint8_t> empty;
  EXPECT_THROW(
      {
        try {
          DecodeJpegPreview(empty);
        } catch (const ImagingError& error) {
          // Empty input must carry libjpeg's own message number, and rethrowing lets EXPECT_THROW
          // still see the ImagingError.
          EXPECT_EQ(error.fault().libraryCode, JERR_INPUT_EMPTY);
          throw;
        }
      },
      ImagingError);

  // These bytes do not start with a JPEG marker, so libjpeg rejects them at the header.
  const std::vector<std::uint8_t> notJpeg{'P', 'N', 'G', 0, 1, 2, 3};
  EXPECT_THROW(DecodeJpegPreview(notJpeg), ImagingError);

  // Four-component data is outside the layouts the preview accepts, so even a valid CMYK file
  // throws.
  const std::uint8_t cyan[4] = {200, 0, 0, 0};
  EXPECT_THROW(DecodeJpegPreview(test::MakeFourComponentJpeg(8, 8, cyan, false, false)),
               ImagingError);
}

TEST(JpegPreview, HeaderClaimingAHugePictureFailsBeforeAllocating) {
  // Only the frame header is rewritten; the 16 x 16 data stays, and 65500 x 65500 at 3 bytes a
  // pixel would need about 12.9 GB.
  const std::vector<std::uint8_t> huge =
      test::WithFrameSize(test::MakeJpeg(16, 16, JpegLayout::Ycc420), 65500, 65500);
  EXPECT_THROW(DecodeJpegPreview(huge), std::bad_alloc);
}

}  // namespace
}  // namespace tavistry
