// The PNG writer: a lossless round trip through libpng's own reader.
#include "imaging/png/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <exception>
#include <new>

#include "imaging/ImagingError.h"
#include "support/AllocationCeiling.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

// Reads PNG data back as 8-bit RGB with libpng's simplified reader.
std::vector<std::uint8_t> DecodeRgb(const std::vector<std::uint8_t>& file, png_uint_32& width,
                                    png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return {};
  width = image.width;
  height = image.height;
  return pixels;
}

TEST(PngWriter, RoundTripsEveryPixelExactly) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{64, 3}}) {
    const Bitmap bitmap = test::PatternBitmap(w, h, 3);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const std::vector<std::uint8_t> rgb = DecodeRgb(EncodePng(bitmap), width, height);
    ASSERT_EQ(width, static_cast<png_uint_32>(w));
    ASSERT_EQ(height, static_cast<png_uint_32>(h));
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
        ASSERT_EQ((Rgb{pixel[0], pixel[1], pixel[2]}), test::PixelAt(bitmap, x, y))
            << x << ", " << y;
      }
    }
  }
}

// libpng's writer stops at a million rows unless told otherwise; a sheet of
// any height that a PNG header holds is written.
TEST(PngWriter, WritesSheetsOfMoreThanAMillionRows) {
  constexpr std::uint32_t kRows = 1'000'001;
  const std::vector<std::uint8_t> file =
      EncodePng(Bitmap(1, kRows, PixelFormat::Bgr24, Bitmap::Fill::White));
  // IHDR's height follows the signature, the chunk's length and type, and the width.
  constexpr std::size_t kHeightAt = 8 + 8 + 4;
  ASSERT_GT(file.size(), kHeightAt + 4);
  const std::uint32_t height = std::uint32_t{file[kHeightAt]} << 24 |
                               std::uint32_t{file[kHeightAt + 1]} << 16 |
                               std::uint32_t{file[kHeightAt + 2]} << 8 | file[kHeightAt + 3];
  EXPECT_EQ(height, kRows);
}

TEST(PngWriter, RefusesBitmapsItCannotWrite) {
  EXPECT_THROW(EncodePng(Bitmap(0, 3)), AssertionFailure);
  EXPECT_THROW(EncodePng(Bitmap(2, 2, PixelFormat::Indexed8)), AssertionFailure);
}

// libpng's error exit is a jump: taken from inside a catch block it would
// leave the handler without ending it, and the caught exception would stay
// the current one for good.
TEST(PngWriter, OutputThatFindsNoMemoryFailsAndLeavesNoExceptionCurrent) {
  constexpr std::size_t kRefusedFrom = 4096;  // above the writer's own small allocations
  const Bitmap sheet = test::PatternBitmap(64, 64, 3);
  ASSERT_GT(EncodePng(sheet).size(), kRefusedFrom);
  {
    const test::AllocationCeiling ceiling(kRefusedFrom);
    EXPECT_THROW(EncodePng(sheet), std::bad_alloc);
  }
  EXPECT_EQ(std::current_exception(), nullptr);
  EXPECT_FALSE(EncodePng(sheet).empty());  // and the next encode works
}

}  // namespace
}  // namespace tavistry
