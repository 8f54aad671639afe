// HEIC and AVIF files made by libheif's own encoders, read through Picture:
// the size from the header with the file's transformations applied, the
// pixels against libheif's own decode (stretched as the sheet stretches
// them), alpha over white, high bit depths, colour descriptions, and files
// that are cut, damaged or claim more than they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/decode/Picture.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "imaging/resample/StretchUtils.h"
#include "support/AllocationCeiling.h"
#include "support/ColourProfileFixtures.h"
#include "support/HeifFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::HeifCodec;
using test::HeifRecipe;
using test::MakeHeifRecipe;
using Bytes = std::vector<std::uint8_t>;

Bytes Heif(HeifRecipe recipe) {
  return test::WriteHeif(recipe);
}
// The orientation follows EXIF numbering: 2 mirrors and keeps the sides, while 5 to 8 swap width
// and height.
HeifRecipe Turned(int width, int height, int orientation) {
  HeifRecipe recipe = MakeHeifRecipe(width, height);
  recipe.orientation = orientation;
  return recipe;
}
// Ten bits per sample; Picture is expected to keep only the high eight.
HeifRecipe Deep(int width, int height, HeifCodec codec) {
  HeifRecipe recipe = MakeHeifRecipe(width, height, codec);
  recipe.bitDepth = 10;
  return recipe;
}
HeifRecipe Translucent(HeifCodec codec) {
  // 64 x 64 pixels: every alpha value sixteen times, kept exactly.
  HeifRecipe recipe = MakeHeifRecipe(64, 64, codec);
  recipe.alpha = true;
  // Lossless coding keeps the alpha plane exact, so all 256 alpha values survive into the file.
  recipe.lossless = true;
  return recipe;
}

Picture Loaded(const test::TemporaryFolder& folder, const std::string& name, const Bytes& bytes) {
  Picture picture;
  picture.loadFromFile(folder.write(name, bytes));
  return picture;
}

Bitmap Decoded(Picture& picture) {
  Bitmap bitmap;
  picture.copyTo(bitmap);
  return bitmap;
}

// The blend every reader applies, written out: c over white by alpha a.
std::uint8_t OverWhite(unsigned c, unsigned a) {
  // Adding 127 before dividing by 255 rounds to the nearest value. For c = 0 and a = 128: (0 + 255
  // * 127 + 127) / 255 = 32512 / 255 = 127. An opaque pixel (a = 255) gives c back unchanged.
  return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// libheif's own decode of file as our 24-bit bitmap, alpha blended over white.
Bitmap LibheifBitmap(const Bytes& file) {
  // The reference samples are interleaved 8-bit values, channels per pixel, with rows packed at
  // width * channels.
  const test::HeifReferenceDecode reference = test::DecodeWithLibheif(file);
  Bitmap bitmap(reference.width, reference.height);
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const auto* pixel = &reference.samples[(static_cast<std::size_t>(y) * reference.width + x) *
                                             static_cast<std::size_t>(reference.channels)];
      // Without an alpha channel the pixel counts as opaque, so OverWhite returns its samples
      // unchanged.
      const unsigned alpha = reference.channels == 4 ? pixel[3] : 255;
      test::SetPixel(
          bitmap, x, y,
          {OverWhite(pixel[0], alpha), OverWhite(pixel[1], alpha), OverWhite(pixel[2], alpha)});
    }
  }
  return bitmap;
}

void ExpectSamePixels(const Bitmap& actual, const Bitmap& expected) {
  // The comparison is byte for byte, 3 bytes per pixel, so row padding is left out.
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.pixelFormat(), PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    ASSERT_TRUE(std::equal(actual.row(y), actual.row(y) + 3 * actual.width(), expected.row(y)))
        << "row " << y;
  }
}

struct FileCase {
  std::string name;
  Bytes bytes;
  std::int32_t width, height;
};

TEST(HeifPicture, SizeComesFromTheHeaderWithTheFileTransformationsApplied) {
  const FileCase cases[] = {
      {"plain.heic", Heif(MakeHeifRecipe(48, 32)), 48, 32},
      {"plain.avif", Heif(MakeHeifRecipe(48, 32, HeifCodec::Av1)), 48, 32},
      {"quarter-turned.heic", Heif(Turned(48, 32, 6)), 32, 48},
      {"mirrored.HEIF", Heif(Turned(48, 32, 2)), 48, 32},
      {"ten-bit.hif", Heif(Deep(48, 32, HeifCodec::Hevc)), 48, 32},
      {"grid.heic", test::WriteHeifGrid(150, 100, 64, 64, 50), 150, 100},
      // A claim the file cannot back is still what its header says: reading
      // the header decodes nothing.
      {"claims-more.heic", test::WithClaimedSize(Heif(MakeHeifRecipe(48, 32)), 20000, 15000), 20000,
       15000},
  };
  const test::TemporaryFolder folder;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(c.name, c.bytes);
    Picture picture;
    {
      // The 256 KiB allocation ceiling covers only the load, which shows the size is read without
      // setting aside any pixels.
      const test::AllocationCeiling noPixels(256 * 1024);
      picture.loadFromFile(path);
    }
    // Orientation 6 swaps the sides (48 x 32 reports 32 x 48), while 2, a mirror, keeps them.
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
  }
}

TEST(HeifPicture, PixelsAreLibheifsOwnDecodeStretchedAsTheSheetStretches) {
  const FileCase cases[] = {
      {"plain.heic", Heif(MakeHeifRecipe(48, 32)), 48, 32},
      {"plain.avif", Heif(MakeHeifRecipe(40, 30, HeifCodec::Av1)), 40, 30},
      {"turned.heic", Heif(Turned(48, 32, 8)), 32, 48},
      {"transposed.heic", Heif(Turned(40, 24, 5)), 24, 40},
      {"ten-bit.heic", Heif(Deep(40, 30, HeifCodec::Hevc)), 40, 30},
      {"grid.heic", test::WriteHeifGrid(150, 100, 64, 64, 50), 150, 100},
  };
  const test::TemporaryFolder folder;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = Loaded(folder, c.name, c.bytes);
    const Bitmap expected = LibheifBitmap(c.bytes);
    // This checks that libheif's reference already applies the file's transformation, so turned
    // pixels are compared with turned pixels.
    ASSERT_EQ(expected.width(), c.width);
    ASSERT_EQ(expected.height(), c.height);
    ExpectSamePixels(Decoded(picture), expected);
    // There are two targets per case, e.g. 16 x 17 and 41 x 8 for 48 x 32. StretchBitmap of the
    // reference decode must match DecodeToSize with SizeRule::Exact byte for byte.
    for (const auto [width, height] :
         {std::array{c.width / 3, c.height / 2 + 1}, std::array{c.width - 7, c.height / 4}}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      Bitmap stretched = expected;
      StretchBitmap(&stretched, width, height);
      ExpectSamePixels(DecodeToSize(picture, width, height, SizeRule::Exact), stretched);
    }
  }
}

TEST(HeifPicture, AlphaIsBlendedOverWhiteForEveryValue) {
  const test::TemporaryFolder folder;
  for (const auto& [name, codec] :
       {std::pair{"alpha.heic", HeifCodec::Hevc}, std::pair{"alpha.avif", HeifCodec::Av1}}) {
    SCOPED_TRACE(name);
    const Bytes file = Heif(Translucent(codec));
    // The reference is decoded separately so the test can first prove that the file holds every
    // alpha value.
    const test::HeifReferenceDecode reference = test::DecodeWithLibheif(file);
    ASSERT_EQ(reference.channels, 4);
    std::set<unsigned> alphas;
    // Every fourth sample, starting at index 3, is one RGBA pixel's alpha.
    for (std::size_t i = 3; i < reference.samples.size(); i += 4)
      alphas.insert(reference.samples[i]);
    ASSERT_EQ(alphas.size(), 256u);
    Picture picture = Loaded(folder, name, file);
    const Bitmap decoded = Decoded(picture);
    ASSERT_EQ(decoded.width(), reference.width);
    for (int y = 0; y < reference.height; ++y) {
      for (int x = 0; x < reference.width; ++x) {
        const auto* pixel =
            &reference.samples[(static_cast<std::size_t>(y) * reference.width + x) * 4];
        // Each channel must match exactly, with no tolerance, so Picture must round just as
        // OverWhite does.
        const Rgb expected{OverWhite(pixel[0], pixel[3]), OverWhite(pixel[1], pixel[3]),
                           OverWhite(pixel[2], pixel[3])};
        ASSERT_EQ(test::PixelAt(decoded, x, y), expected)
            << x << ", " << y << " alpha " << pixel[3];
      }
    }
  }
}

TEST(HeifPicture, HighBitDepthsKeepTheirHighEightBits) {
  const test::TemporaryFolder folder;
  // Only HEVC: libheif 1.15 cannot have aom write a 10-bit AVIF.
  for (const auto& [width, height] : {std::pair{40, 30}, std::pair{33, 17}}) {
    const std::string name = "deep-" + std::to_string(width) + ".heic";
    SCOPED_TRACE(name);
    const Bytes file = Heif(Deep(width, height, HeifCodec::Hevc));
    // Here the samples are read as ten-bit values, 0 to 1023, three per pixel.
    const test::HeifReferenceDecode deep = test::DecodeWithLibheif(file, true);
    Picture picture = Loaded(folder, name, file);
    const Bitmap decoded = Decoded(picture);
    ASSERT_EQ(decoded.width(), deep.width);
    for (int y = 0; y < deep.height; ++y) {
      for (int x = 0; x < deep.width; ++x) {
        const Rgb pixel = test::PixelAt(decoded, x, y);
        const std::array<int, 3> ours = {pixel.red, pixel.green, pixel.blue};
        for (int c = 0; c < 3; ++c) {
          const int tenBits = deep.samples[(static_cast<std::size_t>(y) * deep.width + x) * 3 + c];
          // This is the rounded 10-to-8-bit value: 512 gives (130560 + 511) / 1023 = 128, and 1023
          // gives 255. The tolerance of 1 also accepts simply keeping the high eight bits.
          const int scaled = (tenBits * 255 + 511) / 1023;
          ASSERT_LE(std::abs(ours[c] - scaled), 1) << x << ", " << y << " channel " << c;
        }
      }
    }
  }
}

TEST(HeifPicture, EveryOrientationTurnsThePictureAsItsFileSays) {
  // The quadrants' colours, as stored: red, green over blue, white.
  const Rgb red{220, 40, 40}, green{40, 200, 60}, blue{40, 60, 210}, white{235, 235, 235};
  // For each orientation, the colours expected at the corners. 2 mirrors left to right, 3 turns
  // half a circle, 4 flips top to bottom, and 5 to 8 also swap the axes.
  const struct {
    int orientation;
    std::array<Rgb, 4> corners;  // top left, top right, bottom left, bottom right
  } cases[] = {
      {1, {red, green, blue, white}}, {2, {green, red, white, blue}},
      {3, {white, blue, green, red}}, {4, {blue, white, red, green}},
      {5, {red, blue, green, white}}, {6, {blue, red, white, green}},
      {7, {white, green, blue, red}}, {8, {green, white, red, blue}},
  };
  const test::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    Picture picture = Loaded(folder, "turned.heic", Heif(Turned(48, 32, c.orientation)));
    const Bitmap decoded = Decoded(picture);
    // Orientations 5 to 8 swap the axes, so the 48 x 32 picture decodes as 32 x 48.
    const bool quarter = c.orientation >= 5;
    ASSERT_EQ(decoded.width(), quarter ? 32 : 48);
    ASSERT_EQ(decoded.height(), quarter ? 48 : 32);
    // Corners are sampled 3 pixels in from each edge, and each channel may differ by up to 40
    // because the coding is lossy.
    const int right = decoded.width() - 4, bottom = decoded.height() - 4;
    const std::array<Rgb, 4> corners = {
        test::PixelAt(decoded, 3, 3), test::PixelAt(decoded, right, 3),
        test::PixelAt(decoded, 3, bottom), test::PixelAt(decoded, right, bottom)};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(corners[i].red, c.corners[i].red, 40) << "corner " << i;
      EXPECT_NEAR(corners[i].green, c.corners[i].green, 40) << "corner " << i;
      EXPECT_NEAR(corners[i].blue, c.corners[i].blue, 40) << "corner " << i;
    }
  }
}

// file with the primaries of its nclx colour box replaced.
Bytes WithNclxPrimaries(Bytes file, std::uint16_t primaries) {
  // The nclx payload begins with the two-byte primaries, most significant byte first. Skipping the
  // four letters puts at on them.
  const auto at = std::search(file.begin(), file.end(), "nclx", "nclx" + 4) + 4;
  at[0] = static_cast<std::uint8_t>(primaries >> 8);
  at[1] = static_cast<std::uint8_t>(primaries);
  return file;
}

TEST(HeifPicture, ColourDescriptionIsTheColourBoxAsStored) {
  HeifRecipe p3 = MakeHeifRecipe(16, 16);
  p3.nclx = test::HeifNclx{12, 13, 6, true};
  HeifRecipe pq = MakeHeifRecipe(16, 16, HeifCodec::Av1);
  pq.nclx = test::HeifNclx{9, 16, 9, false};
  HeifRecipe tagged = MakeHeifRecipe(16, 16);
  tagged.icc = test::DisplayP3Profile();
  const struct {
    std::string name;
    Bytes bytes;
    ColourDescription expected;
  } cases[] = {
      {"p3.heic", Heif(p3), NclxColours{12, 13, 6, true}},
      {"pq.avif", Heif(pq), NclxColours{9, 16, 9, false}},
      {"icc.heic", Heif(tagged), IccProfile{test::DisplayP3Profile()}},
      {"grid-without-colr.heic", test::WriteHeifGrid(80, 64, 64, 64, 50), std::monostate{}},
      // Primaries no standard defines: libheif refuses the box (and the
      // description it read must still be freed).
      {"unknown-primaries.heic", WithNclxPrimaries(Heif(p3), 255), std::monostate{}},
  };
  const test::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Loaded(folder, c.name, c.bytes);
    // The description is a variant: monostate when no usable colour box was read, otherwise
    // NclxColours or IccProfile. Comparing the index catches the wrong alternative before any
    // fields are compared.
    const ColourDescription described = picture.colourDescription();
    ASSERT_EQ(described.index(), c.expected.index());
    if (const auto* nclx = std::get_if<NclxColours>(&described)) {
      const auto& expected = std::get<NclxColours>(c.expected);
      EXPECT_EQ(nclx->primaries, expected.primaries);
      EXPECT_EQ(nclx->transfer, expected.transfer);
      EXPECT_EQ(nclx->matrix, expected.matrix);
      EXPECT_EQ(nclx->fullRange, expected.fullRange);
    }
    if (const auto* icc = std::get_if<IccProfile>(&described)) {
      EXPECT_EQ(icc->bytes, std::get<IccProfile>(c.expected).bytes);
    }
    // Every case reports RGB colours, whichever description it carries.
    EXPECT_EQ(picture.colours(), PictureColours::Rgb);
  }
}

Bytes FirstBytes(Bytes bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

// file with the first occurrence of from (4 letters) replaced by to.
Bytes Replaced(Bytes file, const char* from, const char* to) {
  const auto at = std::search(file.begin(), file.end(), from, from + 4);
  std::copy(to, to + 4, at);
  return file;
}

// file with the first bytes of its images' data overwritten: the NAL unit
// lengths of HEVC no longer fit.
Bytes WithSpoiltData(Bytes file) {
  // 8 skips the mdat box's size and type fields, so the 16 bytes of 0xFF overwrite the start of
  // the coded data.
  const std::size_t mdat = test::HeifBoxOffset(file, "mdat");
  std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(mdat + 8), 16, 0xFF);
  return file;
}

// file, a grid of 150 x 100, with its grid box declaring width x height.
Bytes WithGridOutput(Bytes file, std::uint16_t width, std::uint16_t height) {
  // The grid's 150 x 100 output size as stored, two bytes per side with the high byte first. The
  // search starts at the idat box so that an earlier match elsewhere is not hit.
  const std::uint8_t declared[] = {0x00, 150, 0x00, 100};
  const auto at =
      std::search(file.begin() + static_cast<std::ptrdiff_t>(test::HeifBoxOffset(file, "idat")),
                  file.end(), std::begin(declared), std::end(declared));
  // For example, 14336 x 4096 is written as 0x38 0x00 0x10 0x00.
  const std::uint8_t wanted[] = {
      static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width & 0xFF),
      static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height & 0xFF)};
  std::copy(std::begin(wanted), std::end(wanted), at);
  return file;
}

// A low-overhead AVIF file (brand mif3): its ftyp box, with the image's brand
// as the minor version, and a 'mini' box in place of the meta box.
Bytes LowOverheadAvif() {
  Bytes file = {0,   0,   0,   20,  'f', 't', 'y', 'p', 'm', 'i', 'f', '3', 'a', 'v',
                'i', 'f', 'm', 'i', 'f', '3', 0,   0,   0,   24,  'm', 'i', 'n', 'i'};
  // The 16 filler bytes make the mini box's declared 24 bytes (8 of header plus 16) end exactly at
  // the end of the file.
  file.resize(file.size() + 16, 0x42);
  return file;
}

struct FaultCase {
  std::string name;
  Bytes bytes;
  ImagingFailure kind;
  bool atLoad;              // the load fails already, else the decode
  std::string detail = "";  // a part of it; empty: not checked
};

TEST(HeifPicture, CutDamagedAndOverlargeFilesFailWithTheirKind) {
  const Bytes plain = Heif(MakeHeifRecipe(48, 32));
  // These box offsets in the plain HEVC file are where the cut cases below end.
  const std::size_t meta = test::HeifBoxOffset(plain, "meta"),
                    mdat = test::HeifBoxOffset(plain, "mdat");
  const FaultCase cases[] = {
      {"empty.heic", {}, ImagingFailure::EmptyFile, true},
      {"text.heic",
       {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'},
       ImagingFailure::WrongFormat,
       true},
      {"cut-in-ftyp.heic", FirstBytes(plain, 20), ImagingFailure::HeaderEndsEarly, true},
      {"cut-in-meta.heic", FirstBytes(plain, meta + 40), ImagingFailure::HeaderEndsEarly, true},
      {"cut-in-data.heic", FirstBytes(plain, plain.size() - 30), ImagingFailure::DataEndsEarly,
       true},
      {"cut-in-data.avif", FirstBytes(Heif(MakeHeifRecipe(48, 32, HeifCodec::Av1)), mdat + 20),
       ImagingFailure::DataEndsEarly, true},
      {"no-meta.heic", Replaced(plain, "meta", "mota"), ImagingFailure::DamagedHeader, true,
       "meta"},
      // A layout newer than libheif: not damaged.
      {"low-overhead.avif", LowOverheadAvif(), ImagingFailure::NewerLayout, true,
       "brand mif3; libheif "},
      // An image of a codec libheif has no decoder for.
      {"vvc.heic", Replaced(plain, "hvc1", "vvc1"), ImagingFailure::UnsupportedCodec, false},
      {"spoilt.heic", WithSpoiltData(plain), ImagingFailure::DamagedData, false, "NAL"},
      {"side-too-long.heic", test::WithClaimedSize(plain, 40000, 20), ImagingFailure::OutOfMemory,
       true},
      // A grid box declaring a far larger picture than the image's size: it
      // fails before libheif sets that picture aside.
      {"grid-larger-than-its-image.heic",
       WithGridOutput(test::WriteHeifGrid(150, 100, 64, 64, 50), 14336, 4096),
       ImagingFailure::DamagedData, false, "exceeds"},
  };
  const test::TemporaryFolder folder;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(c.name, c.bytes);
    // loaded records whether the load got through, so atLoad can say which step was expected to
    // throw. An empty detail is found at position 0 of any text, so it checks nothing.
    bool loaded = false;
    try {
      Picture picture;
      picture.loadFromFile(path);
      loaded = true;
      Decoded(picture);
      // Reached only when both the load and the decode succeed.
      ADD_FAILURE() << "no failure";
    } catch (const ImagingError& error) {
      EXPECT_EQ(error.fault().kind, c.kind) << error.what();
      EXPECT_EQ(error.fault().format,
                c.name.ends_with(".avif") ? PictureFormat::Avif : PictureFormat::Heif);
      EXPECT_NE(error.fault().detail.find(c.detail), std::string::npos) << error.fault().detail;
      EXPECT_EQ(loaded, !c.atLoad);
    }
  }
}

TEST(HeifPicture, AReadableFileNamingANewerLayoutAmongItsBrandsLoads) {
  const Bytes avif = Heif(MakeHeifRecipe(16, 16, HeifCodec::Av1));
  // Swapping mif1 for mif3 names the newer layout among the brands, but the file keeps its meta
  // box and so still loads, unlike LowOverheadAvif.
  ASSERT_NE(std::search(avif.begin(), avif.end(), "mif1", "mif1" + 4), avif.end());
  const test::TemporaryFolder folder;
  Picture picture;
  picture.loadFromFile(folder.write("mif3.avif", Replaced(avif, "mif1", "mif3")));
  EXPECT_EQ(picture.width(), 16);
}

TEST(HeifPicture, AFileReadInSmallPiecesOrChangedSinceItsLoadIsToldApart) {
  const test::TemporaryFolder folder;
  const Bytes file = test::WriteHeifGrid(150, 100, 64, 64, 50);
  const std::string path = folder.write("grid.heic", file);
  // Pieces of 7 and 100 bytes cut the grid's boxes and tiles in many places, and every piece size
  // must still give libheif's own pixels.
  for (const std::size_t pieceBytes : {std::size_t{7}, std::size_t{100}, kDefaultPieceBytes}) {
    SCOPED_TRACE(pieceBytes);
    Picture picture;
    picture.loadFromFile(path, OrientationUse::Upright, pieceBytes);
    ExpectSamePixels(Decoded(picture), LibheifBitmap(file));
  }
  // Cut short after the load: the read that finds it so fails through
  // libheif as FileChanged, not as damage.
  Picture picture;
  picture.loadFromFile(path);
  test::WriteBytes(
      path, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2)));
  try {
    Decoded(picture);
    FAIL() << "decoded";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().kind, ImagingFailure::FileChanged) << error.what();
  }
}

TEST(HeifPicture, AClaimedHugePictureFailsBeforeItsPixelsAreSetAside) {
  const test::TemporaryFolder folder;
  const Bytes file = test::WithClaimedSize(Heif(MakeHeifRecipe(48, 32)), 30000, 30000);
  Picture picture = Loaded(folder, "huge.heic", file);
  // The 1 MiB ceiling is set after the load, so only the decode is held to it. The fault must
  // still carry the claimed 30000 x 30000.
  const test::AllocationCeiling nothingLarge(1024 * 1024);
  try {
    Decoded(picture);
    FAIL() << "decoded";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().kind, ImagingFailure::OutOfMemory);
    EXPECT_EQ(error.fault().width, 30000);
    EXPECT_EQ(error.fault().height, 30000);
  }
}

TEST(HeifPicture, DataFromMemoryIsToldByItsBrand) {
  HeifRecipe alpha = Translucent(HeifCodec::Av1);
  const FileCase cases[] = {
      {"heic", Heif(MakeHeifRecipe(48, 32)), 48, 32},
      {"avif", Heif(alpha), 64, 64},
      {"grid", test::WriteHeifGrid(150, 100, 64, 64, 50), 150, 100},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    // With no file name to go by, the kind comes from the brand, and all three files must be
    // recognised and decode like libheif's own decode.
    picture.loadFromMemory(c.bytes);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
    ExpectSamePixels(Decoded(picture), LibheifBitmap(c.bytes));
  }
  // Another ISO base media file (an MP4 video) is no picture.
  Bytes video = Replaced(Heif(MakeHeifRecipe(16, 16)), "heic", "isom");
  Picture picture;
  try {
    picture.loadFromMemory(video);
    FAIL() << "loaded";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().kind, ImagingFailure::WrongFormat);
  }
}

}  // namespace
}  // namespace tavistry
