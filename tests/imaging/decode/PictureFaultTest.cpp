// What a picture's failures and damage say as data: the fault kind, format and
// details beside the window's text, the warnings of a decode that went past
// damage, and pictures loaded from memory by their first bytes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/decode/Picture.h"
#include "support/BmpFixtures.h"
#include "support/IconFixtures.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"
#include "support/WebpFixtures.h"

namespace tavistry {
namespace {

using test::JpegLayout;
using Bytes = std::vector<std::uint8_t>;

// Each helper encodes a fresh file on every call, so the helpers below can change their copy
// freely.
Bytes Jpeg() {
  return test::MakeJpeg(64, 48, JpegLayout::Ycc420);
}
Bytes Png() {
  return test::PngFileOf(test::PatternBitmap(30, 20, 1));
}
Bytes Bmp() {
  return test::BmpFileOf(test::PatternBitmap(30, 20, 2));
}

// Truncates to count bytes. A count larger than the file would instead pad it with zero bytes.
Bytes FirstBytes(Bytes bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

// at must lie inside bytes; operator[] does no bounds check.
Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// A restart marker where the scan has none, halfway: the entropy data stops there.
Bytes WithStrayMarker(Bytes bytes) {
  // The two bytes go in at size / 2, so in a 2000-byte file they take offsets 1000 and 1001 and
  // push the rest back by two.
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), {0xFF, 0xD0});
  return bytes;
}

// The fault of loading the file and copying its pixels, or nothing when both work.
std::optional<ImagingFault> FaultOf(const std::string& path) {
  // Loading and copying share one try, so a fault is caught whichever step raises it.
  try {
    Picture picture;
    picture.loadFromFile(path);
    Bitmap bitmap;
    picture.copyTo(bitmap);
  } catch (const ImagingError& error) {
    return error.fault();
  }
  // Reaching this line means neither step threw; the callers' ASSERT_TRUE turns that into a
  // failure.
  return std::nullopt;
}

// Describes one file that must fail. startsLike is what the bytes look like when that differs from
// the name, and Unknown otherwise.
struct FaultCase {
  std::string name;
  Bytes bytes;
  ImagingFailure kind;
  PictureFormat format;
  PictureFormat startsLike = PictureFormat::Unknown;
  std::string detail = "";  // a part of it; empty: not checked
};

TEST(PictureFault, EachFailureCarriesItsKindAndDetails) {
  // 8 signature bytes + 4 length + 4 type + 9 IHDR bytes = 25, the offset of the colour type byte.
  constexpr std::size_t kPngColourTypeAt = 25;  // signature, chunk length and type, 9 IHDR bytes
  // The name's extension decides the expected format. A PNG named .jpg gives WrongFormat with
  // format Jpeg and startsLike Png, while the .gif name gives UnsupportedType with format Unknown.
  const FaultCase cases[] = {
      {"photo.gif", Png(), ImagingFailure::UnsupportedType, PictureFormat::Unknown,
       PictureFormat::Unknown, "gif"},
      {"empty.jpg", {}, ImagingFailure::EmptyFile, PictureFormat::Jpeg},
      {"png.jpg", Png(), ImagingFailure::WrongFormat, PictureFormat::Jpeg, PictureFormat::Png},
      {"bmp.png", Bmp(), ImagingFailure::WrongFormat, PictureFormat::Png, PictureFormat::Bmp},
      {"jpeg.bmp", Jpeg(), ImagingFailure::WrongFormat, PictureFormat::Bmp, PictureFormat::Jpeg},
      {"text.bmp", {'h', 'i'}, ImagingFailure::WrongFormat, PictureFormat::Bmp},
      {"cut.jpg", FirstBytes(Jpeg(), 100), ImagingFailure::HeaderEndsEarly, PictureFormat::Jpeg},
      {"cut.bmp", FirstBytes(Bmp(), 20), ImagingFailure::HeaderEndsEarly, PictureFormat::Bmp},
      {"cut.png", FirstBytes(Png(), 20), ImagingFailure::HeaderEndsEarly, PictureFormat::Png},
      {"type7.png", WithByte(Png(), kPngColourTypeAt, 7), ImagingFailure::DamagedHeader,
       PictureFormat::Png, PictureFormat::Unknown, "colour type 7"},
      {"planes.bmp", WithByte(Bmp(), 26, 2), ImagingFailure::DamagedHeader, PictureFormat::Bmp,
       PictureFormat::Unknown, "2 planes"},
      {"damaged.png", test::WithDamagedImageData(Png()), ImagingFailure::DamagedData,
       PictureFormat::Png, PictureFormat::Unknown, "invalid"},
      {"rows-cut.png", FirstBytes(Png(), Png().size() - 40), ImagingFailure::DataEndsEarly,
       PictureFormat::Png},
      {"12bit.jpg", test::WithPrecision(Jpeg(), 12), ImagingFailure::Unsupported,
       PictureFormat::Jpeg, PictureFormat::Unknown, "precision"},
      {"icon.ico", test::IconFile(16, 16), ImagingFailure::NoPixels, PictureFormat::Icon},
  };
  // One folder outlives the loop, and each case writes under its own name.
  const test::TemporaryFolder folder;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ImagingFault> fault = FaultOf(folder.write(c.name, c.bytes));
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, c.kind);
    EXPECT_EQ(fault->format, c.format);
    EXPECT_EQ(fault->startsLike, c.startsLike);
    // find("") returns 0 for any string, so cases with an empty detail always pass this check.
    EXPECT_NE(fault->detail.find(c.detail), std::string::npos) << fault->detail;
  }

  // Nothing is written under this name, so loading fails with CannotRead and the system error
  // ENOENT.
  const std::optional<ImagingFault> missing = FaultOf(folder.file("missing.png"));
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->kind, ImagingFailure::CannotRead);
  EXPECT_EQ(missing->systemError, ENOENT);

  // The file is small, but 40000 × 40000 is 1.6 billion pixels. The fault must carry those
  // dimensions.
  const std::optional<ImagingFault> huge =
      FaultOf(folder.write("huge.bmp", test::Rle8BmpFile(40000, 40000, {0, 1})));
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->kind, ImagingFailure::OutOfMemory);
  EXPECT_EQ(huge->width, 40000);
  EXPECT_EQ(huge->height, 40000);
}

// The warnings of decoding path whole and of streaming its rows; they must agree.
DecodeReport WarningsOf(const std::string& path) {
  // Decodes the same file twice, once copied whole and once streamed as rows, and checks that both
  // report identical warnings. Only the copy's report is returned.
  Picture copied;
  copied.loadFromFile(path);
  Bitmap bitmap;
  copied.copyTo(bitmap);
  Picture streamed;
  streamed.loadFromFile(path);
  BitmapFromRows rows;
  streamed.streamTo(rows);
  EXPECT_EQ(streamed.warnings().warnings(), copied.warnings().warnings());
  return copied.warnings();
}

TEST(PictureFault, DamageADecodeGoesPastIsAWarning) {
  const Bytes png = Png();
  const struct {
    std::string name;
    Bytes bytes;
    std::optional<DecodeWarningKind> warning;
    // format defaults to Unknown; it is read only for cases that expect a warning.
    PictureFormat format = PictureFormat::Unknown;
  } cases[] = {
      {"whole.jpg", Jpeg(), std::nullopt},
      {"whole.png", png, std::nullopt},
      {"whole.bmp", Bmp(), std::nullopt},
      {"cut.jpg", FirstBytes(Jpeg(), Jpeg().size() / 2), DecodeWarningKind::DataEndsEarly,
       PictureFormat::Jpeg},
      {"stray-marker.jpg", WithStrayMarker(Jpeg()), DecodeWarningKind::DamagedData,
       PictureFormat::Jpeg},
      {"no-end.png", FirstBytes(png, png.size() - 12), DecodeWarningKind::DataEndsEarly,
       PictureFormat::Png},
      {"cut.bmp", FirstBytes(Bmp(), Bmp().size() / 2), DecodeWarningKind::DataEndsEarly,
       PictureFormat::Bmp},
      // One row's run, then the data ends without the end-of-picture escape.
      {"cut-rle.bmp", test::Rle8BmpFile(4, 3, {4, 0, 0, 0}), DecodeWarningKind::DataEndsEarly,
       PictureFormat::Bmp},
      {"empty.bmp", {}, DecodeWarningKind::NoPixels, PictureFormat::Bmp},
  };
  const test::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeReport report = WarningsOf(folder.write(c.name, c.bytes));
    // The empty .bmp loads with a NoPixels warning here, whereas the empty .jpg among the fault
    // cases fails with EmptyFile.
    if (!c.warning) {
      EXPECT_TRUE(report.empty());
      continue;
    }
    // Exactly one warning is allowed, so damage met more than once must not add a second entry.
    ASSERT_EQ(report.warnings().size(), 1u);
    EXPECT_EQ(report.warnings()[0].kind, *c.warning);
    EXPECT_EQ(report.warnings()[0].format, c.format);
  }
}

TEST(PictureFault, PictureFromMemoryIsToldByItsFirstBytes) {
  const test::TemporaryFolder folder;
  // Each format is loaded once by file name and once from the same bytes with no name. Dimensions,
  // pixel format and every row must agree.
  for (const auto& [name, bytes] :
       {std::pair{"a.jpg", Jpeg()}, std::pair{"a.png", Png()}, std::pair{"a.bmp", Bmp()},
        std::pair{"a.webp", test::EncodeWebp(test::PatternRgba(30, 20, 3, true),
                                             test::WebpCoding::Lossy, true)}}) {
    SCOPED_TRACE(name);
    Picture named;
    named.loadFromFile(folder.write(name, bytes));
    Picture held;
    held.loadFromMemory(bytes);
    EXPECT_EQ(held.isJpeg(), named.isJpeg());
    EXPECT_EQ(held.width(), named.width());
    EXPECT_EQ(held.height(), named.height());
    Bitmap fromFile;
    Bitmap fromMemory;
    named.copyTo(fromFile);
    held.copyTo(fromMemory);
    EXPECT_EQ(fromMemory.width(), fromFile.width());
    EXPECT_EQ(fromMemory.pixelFormat(), fromFile.pixelFormat());
    // Only RowPixelBytes per row is compared, not anything past it.
    const std::size_t rowBytes = RowPixelBytes(fromFile.width(), fromFile.pixelFormat());
    for (std::int32_t y = 0; y < fromFile.height(); ++y)
      ASSERT_EQ(std::memcmp(fromMemory.row(y), fromFile.row(y), rowBytes), 0) << "row " << y;
  }

  // These memory loads must fail. Where the bytes are recognised, startsLike names the format, as
  // with the GIF and icon signatures.
  const struct {
    Bytes bytes;
    ImagingFailure kind;
    PictureFormat startsLike;
  } refused[] = {
      {{'G', 'I', 'F', '8', '9', 'a'}, ImagingFailure::WrongFormat, PictureFormat::Gif},
      {test::IconFile(16, 16), ImagingFailure::WrongFormat, PictureFormat::Icon},
      {{'h', 'e', 'l', 'l', 'o'}, ImagingFailure::WrongFormat, PictureFormat::Unknown},
      {{}, ImagingFailure::EmptyFile, PictureFormat::Unknown},
  };
  for (const auto& c : refused) {
    Picture picture;
    try {
      picture.loadFromMemory(c.bytes);
      // Runs only if loading succeeds. It records a failure without stopping the loop.
      ADD_FAILURE() << "loaded " << c.bytes.size() << " bytes";
    } catch (const ImagingError& error) {
      EXPECT_EQ(error.fault().kind, c.kind);
      // Bytes in memory carry no name to expect a format from, so format stays Unknown in every
      // refusal.
      EXPECT_EQ(error.fault().format, PictureFormat::Unknown);
      EXPECT_EQ(error.fault().startsLike, c.startsLike);
    }
  }
}

}  // namespace
}  // namespace tavistry
