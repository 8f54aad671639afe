// StretchPicture against copying the picture whole and StretchBitmap on the
// copy: every kind and layout of file, stored upright or turned, every JPEG
// scale, targets that shrink both axes, one or neither, that enlarge, or whose
// spans need 64-bit sums; a streamed reduction that cannot have its work
// memory, which must not make a picture decode twice; and a decode stopped
// before it starts.
#include "imaging/pipeline/StretchPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/StoppableRows.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "imaging/resample/StretchUtils.h"
#include "support/BmpFixtures.h"
#include "support/JpegFixtures.h"
#include "support/OrientationFixtures.h"
#include "support/PngFixtures.h"
#include "support/RefusingMemory.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::BmpRecipe;
using test::JpegLayout;
using test::PngRecipe;

// A file under test: its name, whose extension selects the decoder, and its bytes.
struct FileCase {
  std::string name;  // with the extension that picks the decoder
  std::vector<std::uint8_t> bytes;
};

// Fills each entry with the low bytes of three draws, so the same generator state always gives the
// same palette.
std::vector<Rgb> RandomPalette(std::size_t entries, std::mt19937& random) {
  std::vector<Rgb> palette(entries);
  for (Rgb& colour : palette) {
    colour = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
              static_cast<std::uint8_t>(random())};
  }
  return palette;
}

// A BMP recipe of width x height random pixel values drawn from a fixed seed, so each file is the
// same on every run.
BmpRecipe RandomBmp(int width, int height, int bitCount, std::uint32_t seed) {
  std::mt19937 random(seed);
  BmpRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.bitCount = bitCount;
  // The number of distinct pixel values, 2 to the bitCount. It is computed in 64 bits so that 32
  // bits per pixel gives 2^32 and the modulo below keeps the whole draw.
  const std::uint64_t values =
      bitCount >= 32 ? std::uint64_t{1} << 32 : std::uint64_t{1} << bitCount;
  for (int i = 0; i < width * height; ++i)
    recipe.pixels.push_back(static_cast<std::uint32_t>(random() % values));
  // Only depths of 8 bits or fewer get a palette, with one entry per possible index.
  if (bitCount <= 8)
    recipe.palette = RandomPalette(std::size_t{1} << bitCount, random);
  return recipe;
}

// Runs of random length and colour on every row, a delta now and then, and
// the end of the picture one row early.
std::vector<std::uint8_t> RandomRle(int width, int height, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> data;
  // Stops one row short of height, so the end-of-bitmap code comes one row early and the last row
  // is never written.
  for (int y = 0; y + 1 < height; ++y) {
    for (int x = 0; x < width;) {
      // Runs are 1 to 9 pixels long, clipped so a run never passes the row's end.
      const int count = std::min<int>(width - x, 1 + static_cast<int>(random() % 9));
      // About one run in eight is written as a delta escape (0, 2, dx, dy), moving right by count
      // pixels instead of painting them.
      if (random() % 8 == 0) {
        data.insert(data.end(), {0, 2, static_cast<std::uint8_t>(count), 0});
      } else {
        // An encoded run: the count, then the colour index to repeat.
        data.insert(data.end(),
                    {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(random())});
      }
      x += count;
    }
    // End of line.
    data.insert(data.end(), {0, 0});
  }
  // End of bitmap.
  data.insert(data.end(), {0, 1});
  return data;
}

// Pattern samples at the given colour type and depth. Colour type 3 also gets a random palette of
// 2^bitDepth entries seeded by the depth.
PngRecipe PatternPng(int width, int height, int colourType, int bitDepth, bool interlaced = false) {
  PngRecipe recipe = test::MakePngRecipe(width, height, colourType, bitDepth, interlaced);
  recipe.samples = test::PatternSamples(recipe);
  if (colourType == 3) {
    std::mt19937 random(static_cast<std::uint32_t>(bitDepth));
    recipe.palette = RandomPalette(std::size_t{1} << bitDepth, random);
    recipe.paletteAlpha = {255, 0};  // entry 1 is the transparency key
  }
  return recipe;
}

// Builds every source file once: BMPs of each depth and compression, PNGs of each colour type and
// depth, JPEGs of each layout, very tall and very wide files, and files carrying each orientation
// tag.
std::vector<FileCase> Files() {
  std::vector<FileCase> files;
  const auto bmp = [&files](const std::string& name, BmpRecipe recipe) {
    files.push_back({name + ".bmp", test::WriteBmp(recipe)});
  };
  bmp("palette1", RandomBmp(37, 29, 1, 1));
  bmp("palette4", RandomBmp(37, 29, 4, 2));
  BmpRecipe palette8 = RandomBmp(37, 29, 8, 3);
  palette8.topDown = true;
  bmp("palette8TopDown", palette8);
  bmp("masked16", RandomBmp(37, 29, 16, 4));
  BmpRecipe masked565 = RandomBmp(37, 29, 16, 5);
  // Bit fields 5-6-5 for 16-bit pixels.
  masked565.compression = test::kBmpBitFields;
  masked565.masks = ChannelMasks{0xF800, 0x07E0, 0x001F};
  bmp("masked565", masked565);
  bmp("bgr24", RandomBmp(37, 29, 24, 6));
  BmpRecipe masked32 = RandomBmp(37, 29, 32, 7);
  // A V5 header with channel masks wider than 8 bits.
  masked32.header = test::BmpHeaderKind::V5;
  masked32.compression = test::kBmpBitFields;
  masked32.masks = ChannelMasks{0x3FF00000, 0x000FFC00, 0x000003FF};
  bmp("masked32", masked32);
  // Both RLE depths share the 37 x 29 size, the pixel seed 8 and the same run stream from seed 9.
  for (const auto& [name, compression, bitCount] :
       {std::tuple{"rle8", test::kBmpRle8, 8}, std::tuple{"rle4", test::kBmpRle4, 4}}) {
    BmpRecipe rle = RandomBmp(37, 29, bitCount, 8);
    rle.compression = compression;
    rle.rle = RandomRle(37, 29, 9);
    bmp(name, rle);
  }
  // A 24-bit BMP cut to half its bytes, so the pixel data ends part way through.
  std::vector<std::uint8_t> cut = test::WriteBmp(RandomBmp(37, 29, 24, 10));
  cut.resize(cut.size() / 2);
  files.push_back({"cutShort.bmp", cut});

  const auto png = [&files](const std::string& name, PngRecipe recipe) {
    files.push_back({name + ".png", test::WritePng(recipe)});
  };
  for (const int depth : {1, 2, 4, 8, 16})
    png("gray" + std::to_string(depth), PatternPng(37, 29, 0, depth));
  PngRecipe grayKey = PatternPng(37, 29, 0, 8);
  // Gray 17 is the transparency key.
  grayKey.key = {{17, 0, 0}};
  png("grayKey", grayKey);
  PngRecipe rgbKey = PatternPng(37, 29, 2, 8);
  // The key is the first pixel's colour, so at least that pixel is keyed out.
  rgbKey.key = {{rgbKey.samples[0], rgbKey.samples[1], rgbKey.samples[2]}};
  png("rgbKey", rgbKey);
  png("rgb16", PatternPng(37, 29, 2, 16));
  png("rgbAlpha", PatternPng(37, 29, 6, 8));
  png("grayAlpha16", PatternPng(37, 29, 4, 16));
  png("grayAlpha8", PatternPng(37, 29, 4, 8));
  // Gray spans of many whole pixels, and of more than 32-bit sums allow.
  png("grayWide", PatternPng(301, 45, 0, 8));
  png("indexed2Key", PatternPng(37, 29, 3, 2));
  png("indexed8Key", PatternPng(37, 29, 3, 8));
  png("interlaced", PatternPng(37, 29, 2, 8, /*interlaced=*/true));

  // 75 x 61 is not a multiple of 8 on either side, so every JPEG scale has to round its size.
  for (const auto& [name, layout] :
       {std::pair{"ycc420", JpegLayout::Ycc420}, std::pair{"ycc444", JpegLayout::Ycc444},
        std::pair{"progressive", JpegLayout::Progressive420}, std::pair{"gray", JpegLayout::Gray},
        std::pair{"progressiveGray", JpegLayout::ProgressiveGray}}) {
    files.push_back({std::string(name) + ".jpg", test::MakeJpeg(75, 61, layout)});
  }
  const std::uint8_t ink[4] = {10, 200, 30, 40};
  files.push_back({"cmyk.jpg", test::MakeFourComponentJpeg(40, 24, ink, false, true)});

  // More source rows (or columns) than 32-bit sums allow, thin the other way.
  BmpRecipe tall = RandomBmp(3, 40000, 24, 11);
  bmp("tall", tall);
  png("tallGray16", PatternPng(2, 40000, 0, 16));
  files.push_back({"tall.jpg", test::MakeJpeg(16, 40000, JpegLayout::Gray)});
  bmp("wide", RandomBmp(40000, 2, 8, 12));

  // Every orientation, over layouts that stream differently: the turned tall
  // picture is 40000 pixels wide upright.
  const std::vector<std::uint8_t> turnedSources[] = {
      test::MakeJpeg(75, 61, JpegLayout::Ycc420), test::WritePng(PatternPng(37, 29, 3, 2)),
      test::WritePng(PatternPng(37, 29, 2, 8, /*interlaced=*/true)),
      test::MakeJpeg(16, 40000, JpegLayout::Gray), test::WritePng(PatternPng(37, 29, 4, 16))};
  // Tags 2 to 8 only; the untagged files above stand for orientation 1.
  for (std::uint16_t orientation = 2; orientation <= 8; ++orientation) {
    const std::vector<std::uint8_t> exif = test::CameraExif(orientation, test::ByteOrder::Intel);
    const std::string tag = "-exif" + std::to_string(orientation);
    files.push_back({"ycc420" + tag + ".jpg", test::WithJpegExif(turnedSources[0], exif)});
    files.push_back({"indexed2Key" + tag + ".png", test::WithPngExif(turnedSources[1], exif)});
    files.push_back({"interlaced" + tag + ".png", test::WithPngExif(turnedSources[2], exif)});
    files.push_back({"grayAlpha16" + tag + ".png", test::WithPngExif(turnedSources[4], exif)});
  }
  // The turned tall JPEG alone takes a big-endian tag, and only orientation 6.
  files.push_back(
      {"tall-exif6.jpg",
       test::WithJpegExif(turnedSources[3], test::CameraExif(6, test::ByteOrder::Motorola))});
  return files;
}

struct Target {
  std::int32_t width, height;
};

// Both axes shrink, one does, neither; to a single pixel; one axis grows.
std::vector<Target> TargetsFor(std::int32_t width, std::int32_t height) {
  // Keeps each side at least 1. For 37 x 29 the targets are 37x29, 24x14, 1x1, 37x9, 9x29 and
  // 40x28.
  const auto atLeastOne = [](std::int32_t side) { return std::max(side, 1); };
  return {{width, height},
          {atLeastOne(width * 2 / 3), atLeastOne(height / 2)},
          {1, 1},
          {width, atLeastOne(height / 3)},
          {atLeastOne(width / 4), height},
          {width + 3, atLeastOne(height - 1)}};
}

// The reference: a fresh Picture at the given scale, copied whole, then stretched with
// StretchBitmap.
Bitmap CopyStretched(const std::string& path, JpegScale scale, Target target) {
  Picture picture;
  picture.loadFromFile(path);
  picture.setDecodeScale(scale);
  Bitmap bitmap;
  picture.copyTo(bitmap);
  StretchBitmap(&bitmap, target.width, target.height);
  return bitmap;
}

// Both bitmaps must be 24-bit BGR, so only 3 bytes per pixel of each row are compared.
void ExpectSameBitmap(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.pixelFormat(), PixelFormat::Bgr24);
  ASSERT_EQ(expected.pixelFormat(), PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    ASSERT_EQ(std::memcmp(actual.row(y), expected.row(y), 3 * std::size_t(actual.width())), 0)
        << "row " << y;
  }
  EXPECT_EQ(actual.transparent(), expected.transparent());
  EXPECT_EQ(actual.transparentColour(), expected.transparentColour());
}

// Every file, at every scale it accepts and to every target, must give the bits of CopyStretched,
// on one row thread and on two.
TEST(StretchPicture, GivesTheBitsOfTheWholeCopyStretched) {
  const test::TemporaryFolder folder;
  for (const FileCase& file : Files()) {
    const std::string path = folder.write(file.name, file.bytes);
    const bool jpeg = file.name.ends_with(".jpg");
    for (const JpegScale scale :
         {JpegScale::Full, JpegScale::Half, JpegScale::Quarter, JpegScale::Eighth}) {
      // Decoders other than JPEG have only the full scale.
      if (!jpeg && scale != JpegScale::Full)
        continue;
      Picture picture;
      picture.loadFromFile(path);
      picture.setDecodeScale(scale);
      // Targets come from the size after setDecodeScale, so they follow the scaled picture.
      for (const Target target : TargetsFor(picture.width(), picture.height())) {
        SCOPED_TRACE(file.name + " at 1/" + std::to_string(static_cast<int>(scale)) + " to " +
                     std::to_string(target.width) + "x" + std::to_string(target.height));
        const Bitmap expected = CopyStretched(path, scale, target);
        ExpectSameBitmap(StretchPicture(picture, target.width, target.height), expected);
        // The same call again, handing rows to a second thread and taking work memory from new and
        // delete.
        ExpectSameBitmap(StretchPicture(picture, target.width, target.height,
                                        *std::pmr::new_delete_resource(), {}, RowThreads::Two),
                         expected);
      }
    }
  }
}

// A turned picture gives the bits of its stored decode turned upright by the
// tag's definition and then stretched.
TEST(StretchPicture, TurnedPictureIsStretchedAfterTurning) {
  const test::TemporaryFolder folder;
  const std::vector<std::uint8_t> jpeg = test::MakeJpeg(75, 61, JpegLayout::Ycc420);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const std::string path = folder.write(
        "turned.jpg",
        test::WithJpegExif(jpeg, test::CameraExif(orientation, test::ByteOrder::Motorola)));
    // Decoded with the tag ignored, which gives the pixels as stored for UprightReference to turn.
    Picture stored;
    stored.loadFromFile(path, OrientationUse::AsStored);
    Bitmap storedPixels;
    stored.copyTo(storedPixels);
    Picture picture;
    picture.loadFromFile(path);
    for (const Target target : TargetsFor(picture.width(), picture.height())) {
      SCOPED_TRACE("orientation " + std::to_string(orientation) + " to " +
                   std::to_string(target.width) + "x" + std::to_string(target.height));
      // UprightReference turns the stored pixels by the tag, and the stretch is applied after the
      // turn.
      Bitmap expected = test::UprightReference(storedPixels, orientation);
      StretchBitmap(&expected, target.width, target.height);
      ExpectSameBitmap(StretchPicture(picture, target.width, target.height), expected);
    }
  }
}

TEST(StretchPicture, EmptyPictureComesBackEmpty) {
  const test::TemporaryFolder folder;
  Picture picture;
  picture.loadFromFile(folder.write("empty.bmp", {}));
  // An empty file gives an empty bitmap rather than throwing.
  EXPECT_TRUE(StretchPicture(picture, 5, 5).empty());
}

// Without work memory for the streamed reduction the picture is copied and
// stretched whole, which gives the same bits.
TEST(StretchPicture, WithoutWorkMemoryItTakesTheWholePath) {
  const test::TemporaryFolder folder;
  const std::string path = folder.write("photo.jpg", test::MakeJpeg(90, 70, JpegLayout::Ycc420));
  Picture picture;
  picture.loadFromFile(path);
  // Work memory for the streamed reduction is requested from noMemory, so StretchPicture must take
  // the whole-copy path.
  test::RefusingMemory noMemory(0);
  ExpectSameBitmap(StretchPicture(picture, 30, 20, noMemory),
                   CopyStretched(path, JpegScale::Full, {30, 20}));
}

// Each warning's kind and how often it was met, in a form a failure prints.
std::vector<std::pair<int, int>> KindsAndCounts(const DecodeReport& report) {
  std::vector<std::pair<int, int>> counts;
  for (const DecodeWarning& warning : report.warnings())
    counts.emplace_back(static_cast<int>(warning.kind), warning.count);
  return counts;
}

// Without work memory the picture is still decoded once: the damage it goes
// past is counted as one copy counts it, in every orientation, the turned ones
// (gathered whole before they reach the reduction) included.
TEST(StretchPicture, WithoutWorkMemoryEachWarningIsCountedOnce) {
  const std::vector<std::uint8_t> jpeg = test::MakeJpeg(90, 70, JpegLayout::Ycc420);
  std::vector<std::uint8_t> strayMarker = jpeg;  // the entropy data stops halfway
  // 0xFF 0xD0 is a JPEG restart marker, placed halfway through the file.
  strayMarker.insert(strayMarker.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2),
                     {0xFF, 0xD0});
  // The first half of the JPEG, with its end missing.
  const std::vector<std::uint8_t> cutJpeg(
      jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  const std::vector<std::uint8_t> png = test::WritePng(PatternPng(37, 29, 2, 8));
  const struct {
    std::string name;
    std::vector<std::uint8_t> bytes;
  } damaged[] = {{"stray-marker.jpg", strayMarker}, {"cut.jpg", cutJpeg}, {"no-end.png", png}};
  constexpr std::size_t kEndChunkBytes = 12;  // IEND: length, type, checksum
  const test::TemporaryFolder folder;
  for (const auto& file : damaged) {
    for (const std::uint16_t orientation : {1, 2, 3, 6, 8}) {
      const std::vector<std::uint8_t> exif = test::CameraExif(orientation, test::ByteOrder::Intel);
      std::vector<std::uint8_t> bytes;
      if (file.name.ends_with(".jpg")) {
        bytes = test::WithJpegExif(file.bytes, exif);
      } else {
        bytes = test::WithPngExif(file.bytes, exif);
        // Drops the PNG's last 12 bytes, its IEND chunk, so the file ends without its end chunk.
        bytes.resize(bytes.size() - kEndChunkBytes);
      }
      const std::string name = std::to_string(orientation) + "-" + file.name;
      SCOPED_TRACE(name);
      const std::string path = folder.write(name, bytes);
      Picture once;
      once.loadFromFile(path);
      Bitmap copy;
      once.copyTo(copy);
      // The damage must show in a plain copy; otherwise equal counts below would prove nothing.
      ASSERT_FALSE(once.warnings().empty());

      Picture picture;
      picture.loadFromFile(path);
      // A third of each side, so the streamed reduction would be chosen if memory allowed.
      const Target target{picture.width() / 3, picture.height() / 3};
      test::RefusingMemory noMemory(0);
      ExpectSameBitmap(StretchPicture(picture, target.width, target.height, noMemory),
                       CopyStretched(path, JpegScale::Full, target));
      // Counts equal to those of one copy show the picture was decoded once, not once for
      // streaming and again for the whole copy.
      EXPECT_EQ(KindsAndCounts(picture.warnings()), KindsAndCounts(once.warnings()));
    }
  }
}

// Damaged and cut files fail (or decode with warnings) alike on one thread
// and on two.
TEST(StretchPicture, TwoThreadsFailAndWarnAsOneDoes) {
  // Damaged and cut files must end the same way on one row thread and on two: the same width on
  // success, or the same error text and detail, and the same warnings either way.
  const test::TemporaryFolder folder;
  std::vector<std::uint8_t> png = test::WritePng(PatternPng(97, 83, 2, 8));
  std::vector<std::uint8_t> jpeg = test::MakeJpeg(97, 83, JpegLayout::Ycc420);
  std::vector<std::uint8_t> strayMarker = jpeg;
  strayMarker.insert(strayMarker.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2),
                     {0xFF, 0xD0});
  // cut.png and cut.jpg keep two thirds of their bytes, damaged.png has its image data damaged by
  // the fixture, and stray-marker.jpg carries a restart marker halfway.
  const std::vector<FileCase> files = {
      {"cut.png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() * 2 / 3)},
      {"damaged.png", test::WithDamagedImageData(png)},
      {"cut.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3)},
      {"stray-marker.jpg", strayMarker}};
  // Reduces a run to the result or error as a string plus the warning counts, so the two thread
  // modes compare as one pair.
  const auto outcome = [](const std::string& path, RowThreads threads) {
    Picture picture;
    picture.loadFromFile(path);
    std::string result;
    try {
      const Bitmap reduced = StretchPicture(picture, 40, 30, *std::pmr::new_delete_resource(), {},
                                            threads);
      result = "decoded " + std::to_string(reduced.width());
    } catch (const ImagingError& error) {
      result = std::string("failed: ") + error.what() + " / " + error.fault().detail;
    }
    return std::make_pair(result, KindsAndCounts(picture.warnings()));
  };
  for (const FileCase& file : files) {
    SCOPED_TRACE(file.name);
    const std::string path = folder.write(file.name, file.bytes);
    EXPECT_EQ(outcome(path, RowThreads::Two), outcome(path, RowThreads::One));
  }
}

// A stop requested before the decode ends it before its first row, whichever
// way the picture would go: streamed, copied whole to be enlarged, or kept as
// it fits a box. Nothing is decoded, so the damage shows no warning.
TEST(StretchPicture, RequestedStopEndsTheDecodeBeforeItsFirstRow) {
  std::vector<std::uint8_t> strayMarker = test::MakeJpeg(90, 70, JpegLayout::Ycc420);
  strayMarker.insert(strayMarker.begin() + static_cast<std::ptrdiff_t>(strayMarker.size() / 2),
                     {0xFF, 0xD0});
  const test::TemporaryFolder folder;
  const std::string path = folder.write("stray-marker.jpg", strayMarker);
  // The stop is requested before DecodeToSize is called.
  std::stop_source stop;
  stop.request_stop();
  // From the 90 x 70 picture: 30 x 20 exactly shrinks and streams, 200 x 150 exactly enlarges and
  // copies whole, and a 500 x 500 box keeps the picture as decoded.
  const struct {
    Target size;
    SizeRule rule;
  } cases[] = {{{30, 20}, SizeRule::Exact},
               {{200, 150}, SizeRule::Exact},
               {{500, 500}, SizeRule::FitIntoBox}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
    Picture picture;
    picture.loadFromFile(path);
    EXPECT_THROW(DecodeToSize(picture, c.size.width, c.size.height, c.rule, ColourUse::ToSrgb,
                              *std::pmr::new_delete_resource(), stop.get_token()),
                 DecodeStopped);
    // The stray marker would raise a warning if any row had been decoded, so no warnings shows
    // that none was.
    EXPECT_TRUE(picture.warnings().empty());
  }
}

}  // namespace
}  // namespace tavistry
