// WebP files that cannot be drawn, or only in part: each failure as its kind,
// a file cut short drawn as far as it decodes with a warning, a picture too
// large for its file refused before anything is set aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/decode/Picture.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"
#include "support/WebpFixtures.h"

namespace tavistry {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::WebpCoding;

Bytes FirstBytes(Bytes bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

// The file with the compressed alpha data of its ALPH chunk spoilt (after
// the chunk's header and the data's own byte of flags).
Bytes WithSpoiltAlpha(Bytes file) {
  const std::string_view name = "ALPH";
  const auto chunk = std::search(file.begin(), file.end(), name.begin(), name.end());
  const std::size_t data = static_cast<std::size_t>(chunk - file.begin()) + 9;
  for (std::size_t i = data; i < data + 8 && i < file.size(); ++i)
    file[i] ^= 0xA5;
  return file;
}

std::optional<ImagingFault> FaultOf(const std::string& path) {
  try {
    Picture picture;
    picture.loadFromFile(path);
    Bitmap bitmap;
    picture.copyTo(bitmap);
  } catch (const ImagingError& error) {
    return error.fault();
  }
  return std::nullopt;
}

TEST(WebpFault, EachFailureCarriesItsKind) {
  const Bytes lossless =
      test::EncodeWebp(test::PatternRgba(64, 48, 1, true), WebpCoding::Lossless, true);
  const Bytes animation = test::EncodeWebpAnimation(
      {test::PatternRgba(64, 48, 2, false), test::PatternRgba(64, 48, 3, false)},
      WebpCoding::Lossy);
  const struct {
    std::string name;
    Bytes bytes;
    ImagingFailure kind;
    PictureFormat startsLike = PictureFormat::Unknown;
  } cases[] = {
      {"empty.webp", {}, ImagingFailure::EmptyFile},
      {"png.webp", test::PngFileOf(test::PatternBitmap(8, 8, 1)), ImagingFailure::WrongFormat,
       PictureFormat::Png},
      {"riff-only.webp",
       {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'A', 'V', 'I', ' '},
       ImagingFailure::WrongFormat},
      {"signature-only.webp", FirstBytes(lossless, 12), ImagingFailure::HeaderEndsEarly},
      {"cut-signature.webp", FirstBytes(lossless, 6), ImagingFailure::HeaderEndsEarly},
      {"cut-header.webp", FirstBytes(lossless, 22), ImagingFailure::HeaderEndsEarly},
      {"version-1.webp", test::WebpLosslessHeader(8, 8, 1), ImagingFailure::DamagedHeader},
      {"spoilt.webp", test::WithSpoiltWebpData(lossless), ImagingFailure::DamagedData},
      // libwebp's decoder stops at the first row whose alpha it cannot decode.
      {"spoilt-alpha.webp",
       WithSpoiltAlpha(
           test::EncodeWebp(test::PatternRgba(64, 48, 4, true), WebpCoding::Lossy, true)),
       ImagingFailure::DamagedData},
      // Its first frame not there whole: no frame to draw.
      {"cut-animation.webp", FirstBytes(animation, animation.size() * 2 / 5),
       ImagingFailure::DataEndsEarly},
  };
  const test::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ImagingFault> fault = FaultOf(folder.write(c.name, c.bytes));
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, c.kind);
    EXPECT_EQ(fault->format, PictureFormat::WebP);
    EXPECT_EQ(fault->startsLike, c.startsLike);
  }
}

// A few dozen bytes claiming the largest picture libwebp allows: refused
// before anything of its size is set aside, with its size.
TEST(WebpFault, APictureTooLargeForItsFileFailsAtOnce) {
  const test::TemporaryFolder folder;
  const std::optional<ImagingFault> fault =
      FaultOf(folder.write("huge.webp", test::WebpLosslessHeader(16384, 16384)));
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->kind, ImagingFailure::OutOfMemory);
  EXPECT_EQ(fault->format, PictureFormat::WebP);
  EXPECT_EQ(fault->width, 16384);
  EXPECT_EQ(fault->height, 16384);
}

// The rows a decode of the whole file gives above the cut, white below, and a
// warning; copied and streamed alike.
TEST(WebpFault, AFileCutShortIsDrawnAsFarAsItDecodes) {
  const test::TemporaryFolder folder;
  for (const WebpCoding coding : {WebpCoding::Lossy, WebpCoding::Lossless}) {
    for (const bool alpha : {false, true}) {
      const Bytes whole = test::EncodeWebp(test::PatternRgba(64, 96, 4, alpha), coding, alpha);
      const std::string name = std::string(coding == WebpCoding::Lossy ? "lossy" : "lossless") +
                               (alpha ? "-alpha" : "") + ".webp";
      SCOPED_TRACE(name);
      Picture complete;
      complete.loadFromFile(folder.write(name, whole));
      Bitmap expected;
      complete.copyTo(expected);
      EXPECT_TRUE(complete.warnings().empty());

      const std::string cutPath =
          folder.write("cut-" + name, FirstBytes(whole, whole.size() * 2 / 3));
      Picture copied;
      copied.loadFromFile(cutPath);
      Bitmap copy;
      copied.copyTo(copy);
      Picture streamed;
      streamed.loadFromFile(cutPath);
      BitmapFromRows rows;
      streamed.streamTo(rows);
      const Bitmap streamedCopy = rows.take();
      for (const Picture* picture : {&copied, &streamed}) {
        ASSERT_EQ(picture->warnings().warnings().size(), 1u);
        EXPECT_EQ(picture->warnings().warnings()[0].kind, DecodeWarningKind::DataEndsEarly);
        EXPECT_EQ(picture->warnings().warnings()[0].format, PictureFormat::WebP);
      }
      const std::size_t rowBytes = 3 * std::size_t(copy.width());
      const std::vector<std::uint8_t> white(rowBytes, 0xFF);
      std::int32_t decoded = 0;
      while (decoded < copy.height() &&
             std::memcmp(copy.row(decoded), expected.row(decoded), rowBytes) == 0) {
        ++decoded;
      }
      EXPECT_GT(decoded, 0);
      EXPECT_LT(decoded, copy.height());
      for (std::int32_t y = 0; y < copy.height(); ++y) {
        if (y >= decoded) {
          ASSERT_EQ(std::memcmp(copy.row(y), white.data(), rowBytes), 0) << "row " << y;
        }
        ASSERT_EQ(std::memcmp(streamedCopy.row(y), copy.row(y), rowBytes), 0) << "row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace tavistry
