// Reading a picture's file: in pieces of any size (1 byte, 7 bytes, exactly
// a row, a few rows) every decoder gives what one read of the whole file
// gives, pixels, warnings and failures alike, copied or streamed; and a file
// that changes under a loaded picture fails cleanly instead of giving another
// picture, while one replaced by a new file is still read as it was opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/decode/Picture.h"
#include "imaging/io/ByteSource.h"
#include "imaging/pipeline/StretchPicture.h"
#include "support/BmpFixtures.h"
#include "support/IconFixtures.h"
#include "support/JpegFixtures.h"
#include "support/MetafileFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/WebpFixtures.h"

namespace tavistry {
namespace {

using test::NamedFile;

// What one way of decoding a picture gave: its pixels and warnings, or its
// failure.
struct Outcome {
  std::optional<Bitmap> pixels;
  std::vector<DecodeWarning> warnings;
  std::string failure;
  ImagingFailure failureKind = ImagingFailure::Unspecified;
};

template <class Decode>
Outcome OutcomeOf(Decode&& decode) {
  Outcome outcome;
  try {
    Bitmap bitmap;
    outcome.warnings = decode(bitmap).warnings().warnings();
    outcome.pixels = std::move(bitmap);
  } catch (const ImagingError& error) {
    outcome.failure = error.what();
    outcome.failureKind = error.fault().kind;
  }
  return outcome;
}

bool SameBitmap(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.pixelFormat() != b.pixelFormat() ||
      a.colourTable() != b.colourTable() || a.transparent() != b.transparent() ||
      a.transparentColour() != b.transparentColour()) {
    return false;
  }
  const std::size_t bytes = RowPixelBytes(a.width(), a.pixelFormat());
  for (std::int32_t y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.row(y), b.row(y), bytes) != 0)
      return false;
  }
  return true;
}

void ExpectSameOutcome(const Outcome& actual, const Outcome& expected) {
  EXPECT_EQ(actual.failure, expected.failure);
  EXPECT_EQ(actual.failureKind, expected.failureKind);
  EXPECT_EQ(actual.warnings, expected.warnings);
  ASSERT_EQ(actual.pixels.has_value(), expected.pixels.has_value());
  if (actual.pixels) {
    EXPECT_TRUE(SameBitmap(*actual.pixels, *expected.pixels)) << "the pixels differ";
  }
}

// The ways a picture is decoded: copied whole (a JPEG also at a reduced
// scale), and streamed into half its size.
std::vector<Outcome> Decodes(const std::string& path, std::size_t pieceBytes) {
  const auto loaded = [&path, pieceBytes](JpegScale scale) {
    Picture picture;
    picture.loadFromFile(path, OrientationUse::Upright, pieceBytes);
    picture.setDecodeScale(scale);
    return picture;
  };
  std::vector<Outcome> outcomes;
  for (const JpegScale scale : {JpegScale::Full, JpegScale::Quarter}) {
    outcomes.push_back(OutcomeOf([&](Bitmap& bitmap) {
      Picture picture = loaded(scale);
      picture.copyTo(bitmap);
      return picture;
    }));
  }
  outcomes.push_back(OutcomeOf([&](Bitmap& bitmap) {
    Picture picture = loaded(JpegScale::Full);
    bitmap = StretchPicture(picture, std::max(picture.width() / 2, 1),
                            std::max(picture.height() / 2, 1));
    return picture;
  }));
  return outcomes;
}

std::vector<NamedFile> Pictures() {
  std::vector<NamedFile> files;
  for (const auto& set :
       {test::BmpSeedFiles(), test::JpegSeedFiles(), test::PngSeedFiles(), test::IconSeedFiles(),
        test::MetafileSeedFiles(), test::WebpSeedFiles()}) {
    files.insert(files.end(), set.begin(), set.end());
  }
  // Pictures of many rows, so that rows and bands cross many pieces, whole and
  // cut short in their pixel data.
  test::BmpRecipe bmp;
  bmp.width = 37;
  bmp.height = 29;
  for (int i = 0; i < bmp.width * bmp.height; ++i)
    bmp.pixels.push_back(static_cast<std::uint32_t>(i) * 2654435761u >> 8);
  files.push_back({"bottom-up.bmp", test::WriteBmp(bmp)});
  bmp.topDown = true;
  files.push_back({"top-down.bmp", test::WriteBmp(bmp)});
  test::PngRecipe png = test::MakePngRecipe(37, 29, 2, 16);
  png.samples = test::PatternSamples(png);
  files.push_back({"rgb16.png", test::WritePng(png)});
  files.push_back({"photo.jpg", test::MakeJpeg(75, 61, test::JpegLayout::Ycc420)});
  files.push_back({"progressive.jpg", test::MakeJpeg(75, 61, test::JpegLayout::Progressive420)});
  for (const test::WebpCoding coding : {test::WebpCoding::Lossy, test::WebpCoding::Lossless}) {
    files.push_back(
        {(coding == test::WebpCoding::Lossy ? "photo" : "drawing") + std::string(".webp"),
         test::EncodeWebp(test::PatternRgba(75, 61, 6, true), coding, true)});
  }
  const std::size_t whole = files.size();
  for (std::size_t i = 0; i < whole; ++i) {
    std::vector<std::uint8_t> cut = files[i].bytes;
    cut.resize(cut.size() * 2 / 3);
    files.push_back({"cut-" + files[i].name, cut});
  }
  return files;
}

TEST(PictureReading, PiecesOfAnySizeGiveWhatOneReadGives) {
  const test::TemporaryFolder folder;
  for (const NamedFile& file : Pictures()) {
    const std::string path = folder.write(file.name, file.bytes);
    // One piece holds every one of these small files whole.
    ASSERT_LT(file.bytes.size(), kDefaultPieceBytes) << file.name;
    const std::vector<Outcome> whole = Decodes(path, kDefaultPieceBytes);
    const std::size_t row =
        whole.front().pixels ? std::max<std::size_t>(whole.front().pixels->stride(), 1) : 13;
    for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{7}, row, 3 * row + 1}) {
      SCOPED_TRACE(file.name + " in pieces of " + std::to_string(pieceBytes) + " bytes");
      const std::vector<Outcome> pieces = Decodes(path, pieceBytes);
      for (std::size_t i = 0; i < whole.size(); ++i)
        ExpectSameOutcome(pieces[i], whole[i]);
    }
  }
}

// The kind of failure decoding the loaded picture gives; Unspecified when it
// decodes.
ImagingFailure CopyFailureKind(Picture& picture) {
  try {
    Bitmap bitmap;
    picture.copyTo(bitmap);
  } catch (const ImagingError& error) {
    return error.fault().kind;
  }
  return ImagingFailure::Unspecified;
}

struct ChangeCase {
  std::string name;
  std::vector<std::uint8_t> opened;
  std::vector<std::uint8_t> larger;  // the same kind of picture, larger
};

std::vector<ChangeCase> ChangeCases() {
  test::BmpRecipe small;
  small.width = 9;
  small.height = 7;
  small.pixels.assign(9 * 7, 0x123456);
  test::BmpRecipe large = small;
  large.width = 19;
  large.pixels.assign(19 * 7, 0x654321);
  test::PngRecipe smallPng = test::MakePngRecipe(9, 7, 2, 8);
  smallPng.samples = test::PatternSamples(smallPng);
  test::PngRecipe largePng = test::MakePngRecipe(19, 7, 2, 8);
  largePng.samples = test::PatternSamples(largePng);
  return {
      {"picture.jpg", test::MakeJpeg(40, 30, test::JpegLayout::Ycc420),
       test::MakeJpeg(80, 30, test::JpegLayout::Ycc420)},
      {"picture.png", test::WritePng(smallPng), test::WritePng(largePng)},
      {"picture.bmp", test::WriteBmp(small), test::WriteBmp(large)},
      {"picture.webp",
       test::EncodeWebp(test::PatternRgba(9, 7, 1, false), test::WebpCoding::Lossy, false),
       test::EncodeWebp(test::PatternRgba(19, 7, 1, false), test::WebpCoding::Lossy, false)},
  };
}

// Cut short, or rewritten with another picture, after the picture was
// loaded: decoding fails as a changed file, and reads nothing past the size
// the file had when it was opened.
TEST(PictureReading, AFileChangedAfterLoadingFailsCleanly) {
  const test::TemporaryFolder folder;
  for (const ChangeCase& c : ChangeCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(c.name, c.opened);
    Picture cut;
    cut.loadFromFile(path);
    std::filesystem::resize_file(path, c.opened.size() / 2);
    EXPECT_EQ(CopyFailureKind(cut), ImagingFailure::FileChanged);

    folder.write(c.name, c.opened);
    Picture rewritten;
    rewritten.loadFromFile(path);
    test::WriteBytes(path, c.larger);
    EXPECT_EQ(CopyFailureKind(rewritten), ImagingFailure::FileChanged);
  }
}

// A new file renamed over the old one leaves the loaded picture reading the
// file it opened. Windows may refuse to replace a file that is open; then the
// old file stays, and the picture reads it all the same.
TEST(PictureReading, AFileReplacedAfterLoadingIsReadAsOpened) {
  const test::TemporaryFolder folder;
  for (const ChangeCase& c : ChangeCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(c.name, c.opened);
    Picture reference;
    reference.loadFromFile(path);
    Bitmap expected;
    reference.copyTo(expected);

    Picture picture;
    picture.loadFromFile(path);
    std::error_code replaced;
    std::filesystem::rename(folder.write("new-" + c.name, c.larger), path, replaced);
#ifndef _WIN32
    EXPECT_FALSE(replaced) << replaced.message();
#endif
    Bitmap bitmap;
    picture.copyTo(bitmap);
    EXPECT_TRUE(SameBitmap(bitmap, expected));
  }
}

}  // namespace
}  // namespace tavistry
