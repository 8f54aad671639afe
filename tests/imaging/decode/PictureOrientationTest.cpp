// Pictures shown upright: a small asymmetric picture stored in each of the
// eight orientations, as JPEG (every decode scale, both EXIF byte orders) and
// as PNG with an eXIf chunk (several layouts), against the untagged file's
// decode turned by the tag's definition; copies and streamed rows alike; the
// stored orientation kept on request; and damaged EXIF data changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "imaging/bitmap/BitmapRows.h"
#include "imaging/decode/Picture.h"
#include "support/JpegFixtures.h"
#include "support/OrientationFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::ByteOrder;
using test::CameraExif;

constexpr JpegScale kScales[] = {JpegScale::Full, JpegScale::Half, JpegScale::Quarter,
                                 JpegScale::Eighth};

void ExpectSameBitmap(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.pixelFormat(), expected.pixelFormat());
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    ASSERT_EQ(std::memcmp(actual.row(y), expected.row(y),
                          RowPixelBytes(actual.width(), actual.pixelFormat())),
              0)
        << "row " << y;
  }
  EXPECT_EQ(actual.colourTable(), expected.colourTable());
  EXPECT_EQ(actual.transparent(), expected.transparent());
  EXPECT_EQ(actual.transparentColour(), expected.transparentColour());
}

Bitmap Copy(Picture& picture) {
  Bitmap bitmap;
  picture.copyTo(bitmap);
  return bitmap;
}

Bitmap Streamed(Picture& picture) {
  BitmapFromRows bitmap;
  picture.streamTo(bitmap);
  return bitmap.take();
}

Picture Load(const std::string& path, JpegScale scale,
             OrientationUse use = OrientationUse::Upright) {
  Picture picture;
  picture.loadFromFile(path, use);
  picture.setDecodeScale(scale);
  return picture;
}

// Checks the tagged file at path against the untagged one at scale: sizes,
// copy, streamed rows, and the stored picture when the tag is not used.
void ExpectTurnedUpright(const std::string& taggedPath, const std::string& untaggedPath,
                         int orientation, JpegScale scale) {
  Picture untagged = Load(untaggedPath, scale);
  const Bitmap stored = Copy(untagged);
  Picture tagged = Load(taggedPath, scale);
  const bool turns = orientation >= 5;
  EXPECT_EQ(tagged.width(), turns ? untagged.height() : untagged.width());
  EXPECT_EQ(tagged.height(), turns ? untagged.width() : untagged.height());
  ExpectSameBitmap(Streamed(tagged), Copy(tagged));
  EXPECT_EQ(test::UprightMismatch(Copy(tagged), stored, orientation), std::nullopt);

  Picture asStored = Load(taggedPath, scale, OrientationUse::AsStored);
  EXPECT_EQ(asStored.width(), untagged.width());
  EXPECT_EQ(asStored.height(), untagged.height());
  ExpectSameBitmap(Copy(asStored), stored);
  ExpectSameBitmap(Streamed(asStored), stored);
}

TEST(PictureOrientation, JpegAtEveryScaleInBothByteOrders) {
  const test::TemporaryFolder folder;
  for (const auto layout : {test::JpegLayout::Ycc420, test::JpegLayout::Gray}) {
    const std::vector<std::uint8_t> jpeg = test::MakeJpeg(37, 21, layout);
    const std::string untagged = folder.write("untagged.jpg", jpeg);
    for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
      for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string tagged =
            folder.write("tagged.jpg", test::WithJpegExif(jpeg, CameraExif(orientation, order)));
        for (const JpegScale scale : kScales) {
          SCOPED_TRACE("orientation " + std::to_string(orientation) + " at 1/" +
                       std::to_string(static_cast<int>(scale)) +
                       (order == ByteOrder::Intel ? ", II" : ", MM") +
                       (layout == test::JpegLayout::Gray ? ", gray" : ", colour"));
          ExpectTurnedUpright(tagged, untagged, orientation, scale);
        }
      }
    }
  }
}

test::PngRecipe PatternPng(int colourType, int bitDepth, bool interlaced = false) {
  test::PngRecipe recipe = test::MakePngRecipe(23, 10, colourType, bitDepth, interlaced);
  recipe.samples = test::PatternSamples(recipe);
  if (colourType == 3) {
    for (int i = 0; i < (1 << bitDepth); ++i) {
      recipe.palette.push_back({static_cast<std::uint8_t>(i * 13), static_cast<std::uint8_t>(i),
                                static_cast<std::uint8_t>(255 - i)});
    }
    recipe.paletteAlpha = {255, 0};  // entry 1 is the transparency key
  }
  return recipe;
}

TEST(PictureOrientation, PngWithExifInEveryLayout) {
  const test::TemporaryFolder folder;
  const struct {
    const char* name;
    test::PngRecipe recipe;
  } layouts[] = {
      {"rgb8", PatternPng(2, 8)},        {"indexed1Key", PatternPng(3, 1)},
      {"gray4", PatternPng(0, 4)},       {"indexed8Key", PatternPng(3, 8)},
      {"rgbAlpha16", PatternPng(6, 16)}, {"interlaced", PatternPng(2, 8, true)},
  };
  for (const auto& [name, recipe] : layouts) {
    const std::vector<std::uint8_t> png = test::WritePng(recipe);
    const std::string untagged = folder.write("untagged.png", png);
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const ByteOrder order = orientation % 2 == 0 ? ByteOrder::Intel : ByteOrder::Motorola;
      const std::string tagged =
          folder.write("tagged.png", test::WithPngExif(png, CameraExif(orientation, order)));
      SCOPED_TRACE(std::string(name) + ", orientation " + std::to_string(orientation));
      ExpectTurnedUpright(tagged, untagged, orientation, JpegScale::Full);
    }
  }
}

// Opening a picture reads its chunks only as far as the image data, so an
// eXIf chunk after it is not read: the picture stays as stored.
TEST(PictureOrientation, PngExifAfterTheImageDataIsNotRead) {
  const test::TemporaryFolder folder;
  const std::vector<std::uint8_t> png = test::WritePng(PatternPng(2, 8));
  Picture picture;
  picture.loadFromFile(folder.write(
      "late.png", test::WithChunkBefore(png, "IEND", "eXIf", CameraExif(6, ByteOrder::Intel))));
  Picture stored;
  stored.loadFromFile(folder.write("plain.png", png));
  EXPECT_EQ(picture.width(), stored.width());
  EXPECT_EQ(picture.height(), stored.height());
}

// An XMP segment before the EXIF one does not hide it.
TEST(PictureOrientation, TheExifSegmentIsFoundBehindOtherApp1Segments) {
  const test::TemporaryFolder folder;
  const std::vector<std::uint8_t> jpeg = test::MakeJpeg(30, 20, test::JpegLayout::Ycc420);
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  const std::vector<std::uint8_t> file = test::WithApp1Segment(
      test::WithJpegExif(jpeg, CameraExif(6, ByteOrder::Intel)), {xmp.begin(), xmp.end()});
  Picture picture;
  picture.loadFromFile(folder.write("xmp-first.jpg", file));
  EXPECT_EQ(picture.width(), 20);
  EXPECT_EQ(picture.height(), 30);
}

// EXIF data that cannot be read leaves the picture exactly as without it.
TEST(PictureOrientation, DamagedExifDataChangesNothing) {
  const std::vector<std::uint8_t> good = CameraExif(6, ByteOrder::Motorola);
  std::vector<std::uint8_t> ifdPastTheEnd = good;
  ifdPastTheEnd[6] = 0x0F;  // IFD 0 at 0x0F08, far beyond the block
  const std::vector<std::uint8_t> badBlocks[] = {
      {},
      {good.begin(), good.begin() + 12},  // cut inside IFD 0
      {good.begin(), good.begin() + 2},   // cut inside the header
      test::WriteExif(ByteOrder::Intel, {{test::kOrientationTag, test::kExifShort, 1, 9}}),
      ifdPastTheEnd,
  };
  const test::TemporaryFolder folder;
  const std::vector<std::uint8_t> jpeg = test::MakeJpeg(30, 20, test::JpegLayout::Ycc420);
  const std::vector<std::uint8_t> png = test::WritePng(PatternPng(2, 8));
  for (const auto& [extension, file] : {std::pair{".jpg", jpeg}, std::pair{".png", png}}) {
    Picture plain;
    plain.loadFromFile(folder.write(std::string("plain") + extension, file));
    const Bitmap expected = Copy(plain);
    for (std::size_t i = 0; i < std::size(badBlocks); ++i) {
      SCOPED_TRACE(std::string(extension) + " block " + std::to_string(i));
      const std::vector<std::uint8_t> tagged = std::string(extension) == ".jpg"
                                                   ? test::WithJpegExif(file, badBlocks[i])
                                                   : test::WithPngExif(file, badBlocks[i]);
      Picture picture;
      picture.loadFromFile(folder.write(std::string("bad") + extension, tagged));
      ExpectSameBitmap(Copy(picture), expected);
      ExpectSameBitmap(Streamed(picture), expected);
    }
  }
}

}  // namespace
}  // namespace tavistry
