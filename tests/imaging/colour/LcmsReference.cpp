// lcms by hand, without the library under test: open, transform, free.
#include "LcmsReference.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <stdexcept>

namespace tavistry::test {

// Fills a width × height picture in BGR byte order. The first six pixels in row-major order are
// black, white, red, green, blue and mid gray. Every other pixel takes three bytes of a linear
// congruential state with a fixed seed, so a given size always yields the same picture.
Bitmap VariedPicture(std::int32_t width, std::int32_t height) {
  Bitmap picture(width, height);
  std::uint32_t state = 12345;
  const Rgb fixed[] = {kBlack, kWhite, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = picture.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      // The state also advances on the six fixed pixels, so each scattered pixel's colour depends
      // only on its row-major position.
      state = state * 1664525u + 1013904223u;
      // With a 64-wide picture the fixed colours all land in row 0, columns 0–5. A picture
      // narrower than six wraps them onto the next rows.
      const std::size_t index = static_cast<std::size_t>(y) * width + x;
      if (index < std::size(fixed)) {
        row[3 * x] = fixed[index].blue;
        row[3 * x + 1] = fixed[index].green;
        row[3 * x + 2] = fixed[index].red;
      } else {
        row[3 * x] = static_cast<std::uint8_t>(state >> 24);
        row[3 * x + 1] = static_cast<std::uint8_t>(state >> 16);
        row[3 * x + 2] = static_cast<std::uint8_t>(state >> 8);
      }
    }
  }
  return picture;
}

// Column x holds level x in all three samples of both rows, so each 8-bit gray level appears once
// per row.
Bitmap GrayLevelsPicture() {
  Bitmap picture(256, 2);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 256; ++x) {
      for (int k = 0; k < 3; ++k)
        picture.row(y)[3 * x + k] = static_cast<std::uint8_t>(x);
    }
  }
  return picture;
}

Bitmap ConvertedByLcms(const Bitmap& picture, const std::vector<std::uint8_t>& profile,
                       PictureColours colours) {
  // Both profile handles and the transform are released in reverse order of creation once every
  // row is done.
  cmsHPROFILE input = cmsOpenProfileFromMem(profile.data(), profile.size());
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  // Gray read as one channel followed by two ignored ones: the blue sample.
  const cmsUInt32Number inputFormat =
      colours == PictureColours::Gray
          ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(2))
          : TYPE_BGR_8;
  cmsHTRANSFORM transform =
      cmsCreateTransform(input, inputFormat, srgb, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  if (transform == nullptr)
    throw std::runtime_error("lcms made no reference transform");
  // The copy gives the result the same size and layout, and the transform then overwrites each
  // row.
  Bitmap converted = picture;
  for (std::int32_t y = 0; y < picture.height(); ++y)
    cmsDoTransform(transform, picture.row(y), converted.row(y), picture.width());
  cmsDeleteTransform(transform);
  cmsCloseProfile(srgb);
  cmsCloseProfile(input);
  return converted;
}

// Reads only a's width × height samples, so b must be at least that large. The result is 0 for
// identical pictures and at most 255.
int LargestDifference(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.width()) * 3; ++i)
      largest = std::max(largest, std::abs(int{a.row(y)[i]} - int{b.row(y)[i]}));
  }
  return largest;
}

// Uses EXPECT rather than ASSERT, so the test goes on; Applied then receives null and returns the
// picture unchanged.
const ColourConversion* ConversionOf(const ColourPlan& plan) {
  const auto* conversion = std::get_if<ColourConversion>(&plan);
  EXPECT_NE(conversion, nullptr) << "no conversion planned";
  return conversion;
}

// The picture is taken by value and changed in place, so the caller's bitmap is never touched.
Bitmap Applied(const ColourPlan& plan, Bitmap picture) {
  if (const ColourConversion* conversion = ConversionOf(plan))
    conversion->apply(picture);
  return picture;
}

}  // namespace tavistry::test
