// The picture object: choosing the kind by extension, reading files, the JPEG
// kind's scales and copies, size-only kinds, and the failure texts.
#include "imaging/decode/Picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "support/IconFixtures.h"
#include "support/JpegFixtures.h"
#include "support/LittleEndianBytes.h"
#include "support/MetafileFixtures.h"
#include "support/OpenHandles.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::JpegLayout;

// The fault of a failed load; Unspecified for a load that succeeds.
ImagingFault LoadFailure(const std::string& path) {
  // A fresh Picture on each call means an earlier successful load cannot hide a failure, since a
  // failed load leaves the previous picture in place.
  Picture picture;
  try {
    picture.loadFromFile(path);
  } catch (const ImagingError& error) {
    return error.fault();
  }
  // Returning a default fault lets callers compare single fields such as format or libraryCode
  // without a separate success flag.
  return {};
}

// Decodes the loaded picture into a scratch bitmap that is then thrown away. Only the fault
// matters: the thrown one, or a default one when the copy succeeds.
ImagingFault CopyFailure(Picture& picture) {
  Bitmap bitmap;
  try {
    picture.copyTo(bitmap);
  } catch (const ImagingError& error) {
    return error.fault();
  }
  return {};
}

// The facts a front end words a failure by, on one line.
std::string Facts(const ImagingFault& fault) {
  // For example, a refused photo.gif gives "UnsupportedType .gif", and an unreadable file gives
  // "CannotRead " followed by its full path.
  std::string facts = ImagingFailureName(fault.kind);
  // The detail is used only for UnsupportedType, where it holds the refused extension without its
  // dot; the dot is added here.
  if (fault.kind == ImagingFailure::UnsupportedType)
    facts += " ." + fault.detail;
  // The file and the library code are appended only when they are set, so a fault with neither
  // gives just the kind's name.
  if (!fault.file.empty())
    facts += " " + fault.file;
  if (fault.libraryCode != 0)
    facts += " #" + std::to_string(fault.libraryCode);
  return facts;
}

// Counts the handles open in the whole process. Tests therefore compare against a baseline taken
// just before, never against an absolute number.
std::size_t OpenFileDescriptors() {
  return test::OpenHandleCount();
}

// A file name under which JPEG bytes are written, whether loading it must succeed, and the detail
// the fault must carry when it does not.
struct ExtensionCase {
  const char* name;
  bool loads;
  const char* extension;  // that is refused, when it does not load
};

class PictureExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(PictureExtension, ChoosesTheKindByExtensionAlone) {
  const ExtensionCase& c = GetParam();
  const test::TemporaryFolder directory;
  // The folder.jpg directory is made first so the last case can write a file with no extension
  // inside a directory whose name has one.
  std::filesystem::create_directory(directory.file("folder.jpg"));
  // Every case writes the same valid 20 x 10 JPEG, so a refusal can only come from the name.
  const std::string path = directory.write(c.name, test::MakeJpeg(20, 10, JpegLayout::Ycc420));
  if (c.loads) {
    Picture picture;
    picture.loadFromFile(path);
    // The width shows the header was really read, for upper-case and mixed-case extensions and for
    // names with spaces, non-ASCII letters or several dots.
    EXPECT_TRUE(picture.isJpeg());
    EXPECT_EQ(picture.width(), 20);
  } else {
    const ImagingFault fault = LoadFailure(path);
    EXPECT_EQ(fault.kind, ImagingFailure::UnsupportedType);
    // The detail keeps the extension's own case without its dot, e.g. "Jpe". For photo.JPG.txt
    // only the last part counts. A trailing dot or no dot at all gives an empty detail.
    EXPECT_EQ(fault.detail, c.extension);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, PictureExtension,
                         testing::Values(ExtensionCase{"upper.JPG", true, ""},
                                         ExtensionCase{"mixed.JpEg", true, ""},
                                         ExtensionCase{"写真 #1 (コピー) ü.jpg", true, ""},
                                         ExtensionCase{"two.dots.jpg", true, ""},
                                         ExtensionCase{"photo.Jpe", false, "Jpe"},
                                         ExtensionCase{"photo.gif", false, "gif"},
                                         ExtensionCase{"photo.JPG.txt", false, "txt"},
                                         ExtensionCase{"no-extension", false, ""},
                                         ExtensionCase{"trailing-dot.", false, ""},
                                         // A dot in a folder name is no extension.
                                         ExtensionCase{"folder.jpg/inside", false, ""}));

TEST(Picture, FileThatCannotBeOpenedIsNamedInTheError) {
  const test::TemporaryFolder directory;
  const std::string missing = directory.file("missing.jpg");
  // Both a missing file and a directory fail as CannotRead and name the full path, because Facts
  // appends the file whenever it is set.
  EXPECT_EQ(Facts(LoadFailure(missing)), "CannotRead " + missing);
  const std::string folder = directory.file("folder.png");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(Facts(LoadFailure(folder)), "CannotRead " + folder);
  // The extension is judged first, before the file is looked at.
  EXPECT_EQ(Facts(LoadFailure(directory.file("missing.gif"))), "UnsupportedType .gif");
}

// A picture keeps its file open to decode from, and only its own: a failed
// load closes the file it tried, a new load the previous file, and the
// picture's end its file; a kind that only reports a size keeps none.
TEST(Picture, FilesStayOpenOnlyWhileAPictureHoldsThem) {
  const test::TemporaryFolder directory;
  const std::string good = directory.write("good.jpg", test::MakeJpeg(8, 8, JpegLayout::Gray));
  const std::string bad = directory.write("bad.jpg", {1, 2, 3});
  const std::string icon = directory.write("icon.ico", test::IconFile(16, 16));
  // The baseline is taken after the fixtures are written, so only handles opened by the picture
  // are counted.
  const std::size_t before = OpenFileDescriptors();
  {
    Picture picture;
    picture.loadFromFile(good);
    // A loaded JPEG keeps exactly one handle for later decoding.
    EXPECT_EQ(OpenFileDescriptors(), before + 1);
    EXPECT_THROW(picture.loadFromFile(bad), ImagingError);
    // The failed load of bad.jpg has closed the file it tried, and good.jpg's handle is still
    // held.
    EXPECT_EQ(OpenFileDescriptors(), before + 1);
    picture.loadFromFile(good);
    // Reloading the same file replaces the handle instead of adding a second one.
    EXPECT_EQ(OpenFileDescriptors(), before + 1);
    picture.loadFromFile(icon);
    // An icon only reports a size, so loading it releases the JPEG's handle and keeps none of its
    // own.
    EXPECT_EQ(OpenFileDescriptors(), before);
    picture.loadFromFile(good);
  }
  // The picture's destructor has now run and must have released good.jpg, which was reopened just
  // before the block ended.
  EXPECT_EQ(OpenFileDescriptors(), before);
}

TEST(Picture, PngContentNamedJpgFailsInTheJpegDecoder) {
  const test::TemporaryFolder directory;
  // The bytes begin with the PNG signature, but the .jpg name alone sends them to the JPEG
  // decoder.
  const std::string path =
      directory.write("really-a.jpg", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13});
  const ImagingFault fault = LoadFailure(path);
  EXPECT_EQ(fault.format, PictureFormat::Jpeg);
  // The fault carries libjpeg's own code for a missing start-of-image marker, which shows the JPEG
  // decoder, not the PNG reader, saw the bytes.
  EXPECT_EQ(fault.libraryCode, JERR_NO_SOI);
}

TEST(Picture, FailedLoadKeepsThePreviousPicture) {
  const test::TemporaryFolder directory;
  Picture picture;
  picture.loadFromFile(directory.write("a.jpg", test::MakeJpeg(30, 20, JpegLayout::Gray)));
  // Neither the missing file nor the two-byte stub replaces the loaded 30 x 20 picture.
  EXPECT_THROW(picture.loadFromFile(directory.file("missing.jpg")), ImagingError);
  EXPECT_THROW(picture.loadFromFile(directory.write("b.jpg", {0xFF, 0xD8})), ImagingError);
  EXPECT_TRUE(picture.isJpeg());
  EXPECT_EQ(picture.width(), 30);
  EXPECT_EQ(picture.height(), 20);
}

TEST(Picture, EmptyObjectReportsNothingAndCopiesEmpty) {
  Picture picture;
  EXPECT_FALSE(picture.isJpeg());
  EXPECT_EQ(picture.width(), 0);
  // The target starts as 3 x 3, which shows that copying an empty picture clears the target
  // instead of leaving its old pixels.
  Bitmap bitmap(3, 3);
  picture.copyTo(bitmap);
  EXPECT_TRUE(bitmap.empty());
}

TEST(Picture, JpegReportsScaledSizesAndCopiesEachScale) {
  const test::TemporaryFolder directory;
  const auto file = test::MakeJpeg(101, 43, JpegLayout::Progressive420);
  const std::string path = directory.write("p.jpeg", file);
  Picture picture;
  picture.loadFromFile(path);
  // Full is the scale straight after a load.
  EXPECT_EQ(picture.decodeScale(), JpegScale::Full);
  for (const JpegScale scale :
       {JpegScale::Eighth, JpegScale::Quarter, JpegScale::Half, JpegScale::Full}) {
    picture.setDecodeScale(scale);
    EXPECT_EQ(picture.decodeScale(), scale);
    const std::int32_t reportedWidth = picture.width(), reportedHeight = picture.height();
    // width and height report the size at the current scale, worked out from 101 x 43 by
    // ScaledSide.
    EXPECT_EQ(reportedWidth, ScaledSide(101, scale));
    EXPECT_EQ(reportedHeight, ScaledSide(43, scale));

    Bitmap copy, again;
    picture.copyTo(copy);
    picture.copyTo(again);  // from the decoded pixels kept for this scale
    EXPECT_EQ(copy.width(), reportedWidth);
    EXPECT_EQ(copy.height(), reportedHeight);
    EXPECT_EQ(picture.width(), reportedWidth);
    // The same scale straight from the decoder, kept by nobody.
    Picture fresh;
    fresh.loadFromFile(path);
    fresh.setDecodeScale(scale);
    BitmapFromRows streamed;
    // A fresh picture streamed once decodes without keeping pixels, which gives the reference that
    // both copies must match.
    fresh.streamTo(streamed);
    const Bitmap expected = streamed.take();
    for (std::int32_t y = 0; y < copy.height(); ++y) {
      // Only 3 bytes per pixel are compared, so row padding never enters the comparison.
      ASSERT_EQ(
          0, std::memcmp(copy.row(y), expected.row(y), 3 * static_cast<std::size_t>(copy.width())));
      ASSERT_EQ(0, std::memcmp(again.row(y), expected.row(y),
                               3 * static_cast<std::size_t>(copy.width())));
    }
  }
}

TEST(Picture, GrayscaleJpegCopiesAsEightBitsWith236Levels) {
  const test::TemporaryFolder directory;
  Picture picture;
  picture.loadFromFile(directory.write("g.jpg", test::MakeJpeg(24, 24, JpegLayout::Gray)));
  Bitmap bitmap;
  picture.copyTo(bitmap);
  EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Indexed8);
  // A grey JPEG comes out as an indexed 8-bit bitmap whose table holds 236 levels rather than 256.
  EXPECT_EQ(bitmap.colourTable().size(), 236u);
}

TEST(Picture, ZeroByteJpegIsEmptyButHasNoReducedSizeOrPixels) {
  const test::TemporaryFolder directory;
  Picture picture;
  // The extension alone picks the JPEG kind, so a zero-byte file still loads.
  picture.loadFromFile(directory.write("empty.JPG", {}));
  EXPECT_TRUE(picture.isJpeg());
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(picture.height(), 0);
  // At full scale the size reads 0 x 0 without error, but a copy fails with libjpeg's empty-input
  // code.
  EXPECT_EQ(CopyFailure(picture).libraryCode, JERR_INPUT_EMPTY);
  picture.setDecodeScale(JpegScale::Half);
  // A reduced size needs the decoder, so asking for it throws the same empty-input code; FAIL()
  // runs only if width returned.
  try {
    (void)picture.width();
    FAIL() << "a reduced size of an empty file should fail";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().libraryCode, JERR_INPUT_EMPTY);
  }
}

TEST(Picture, TruncatedJpegStillCopies) {
  const test::TemporaryFolder directory;
  auto file = test::MakeJpeg(64, 48, JpegLayout::Ycc420);
  // Keeping half the bytes cuts into the scan data, yet the copy still gives the header's full 64
  // x 48 instead of throwing.
  file.resize(file.size() / 2);
  Picture picture;
  picture.loadFromFile(directory.write("cut.jpg", file));
  Bitmap bitmap;
  picture.copyTo(bitmap);
  EXPECT_EQ(bitmap.width(), 64);
  EXPECT_EQ(bitmap.height(), 48);
}

// A file of a kind that reports only a size: its name, which picks the kind; its bytes; the size
// it must report; and the format its NoPixels fault must name.
struct SizeOnlyCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::int32_t width, height;
  PictureFormat format;
};

class PictureSizeOnly : public testing::TestWithParam<SizeOnlyCase> {};

TEST_P(PictureSizeOnly, ReportsItsSizeButCannotBeCopied) {
  const SizeOnlyCase& c = GetParam();
  const test::TemporaryFolder directory;
  Picture picture;
  picture.loadFromFile(directory.write(c.name, c.bytes));
  EXPECT_FALSE(picture.isJpeg());
  EXPECT_EQ(picture.width(), c.width);
  EXPECT_EQ(picture.height(), c.height);
  // Copying fails with NoPixels instead of giving an empty bitmap.
  const ImagingFault fault = CopyFailure(picture);
  EXPECT_EQ(fault.kind, ImagingFailure::NoPixels);
  EXPECT_EQ(fault.format, c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureSizeOnly,
    testing::Values(SizeOnlyCase{"icon.ico", test::IconFile(16, 32), 16, 32, PictureFormat::Icon},
                    SizeOnlyCase{"large.ICO", test::IconFile(0, 0), 256, 256, PictureFormat::Icon},
                    SizeOnlyCase{"placeable.wmf", test::PlaceableWmf(), 96, 48, PictureFormat::Wmf},
                    SizeOnlyCase{"standard.wmf", test::StandardWmf(), 400, 300, PictureFormat::Wmf},
                    SizeOnlyCase{"drawing.emf", test::EnhancedMetafile(), 96, 48,
                                 PictureFormat::Emf}));

TEST(Picture, MalformedIconsAndMetafilesFailToLoad) {
  const test::TemporaryFolder directory;
  auto cut = test::IconFile(16, 16);
  cut.resize(10);
  EXPECT_EQ(LoadFailure(directory.write("empty.ico", {})).format, PictureFormat::Icon);
  EXPECT_EQ(LoadFailure(directory.write("cut.ico", cut)).format, PictureFormat::Icon);
  EXPECT_EQ(LoadFailure(directory.write("empty.wmf", {})).format, PictureFormat::Wmf);
  EXPECT_EQ(LoadFailure(directory.write("empty.emf", {})).format, PictureFormat::Emf);
  auto noSignature = test::EnhancedMetafile();
  // An EMF header keeps its signature at offset 40, so zeroing that byte spoils it.
  noSignature[40] = 0;
  const ImagingFault unsigned_ = LoadFailure(directory.write("unsigned.emf", noSignature));
  EXPECT_EQ(unsigned_.format, PictureFormat::Emf);
  // Only the format, and that some failure kind was set, are checked here, not which kind.
  EXPECT_NE(unsigned_.kind, ImagingFailure::Unspecified);
}

std::vector<std::uint8_t> OnePixelBmp(Rgb colour) {
  // File header, 40-byte info header, one 24-bit row padded to four bytes.
  auto bytes = test::LittleEndianBytes({{'B' | 'M' << 8, 2},
                                        {58, 4},
                                        {0, 4},
                                        {54, 4},
                                        {40, 4},
                                        {1, 4},
                                        {1, 4},
                                        {1, 2},
                                        {24, 2},
                                        {0, 4},
                                        {4, 4},
                                        {0, 4},
                                        {0, 4},
                                        {0, 4},
                                        {0, 4}});
  // BMP stores a pixel as blue, green, red, and the trailing 0 pads the 3-byte row to 4. That
  // makes the file size in the header 14 + 40 + 4 = 58, with the pixels starting at 54.
  bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, 0});
  return bytes;
}

TEST(Picture, BmpAndPngGoToTheirReadersAndAreNoJpeg) {
  const test::TemporaryFolder directory;
  Picture picture;
  picture.loadFromFile(directory.write("dot.Bmp", OnePixelBmp({10, 20, 30})));
  EXPECT_FALSE(picture.isJpeg());
  picture.setDecodeScale(JpegScale::Eighth);  // ignored: not a JPEG
  EXPECT_EQ(picture.decodeScale(), JpegScale::Full);
  Bitmap bitmap;
  picture.copyTo(bitmap);
  EXPECT_EQ(bitmap.width(), 1);
  // The colour comes back in red, green, blue order after being written as blue, green, red.
  EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{10, 20, 30}));

  // A zero-byte BMP is an empty picture, not a failure.
  picture.loadFromFile(directory.write("empty.bmp", {}));
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(picture.height(), 0);

  // The content plays no part in the choice: JPEG bytes named .png fail there.
  const ImagingFault notPng =
      LoadFailure(directory.write("photo.png", test::MakeJpeg(8, 8, JpegLayout::Gray)));
  // The extension decides the reader here too, so the PNG reader refuses the JPEG bytes as
  // WrongFormat.
  EXPECT_EQ(notPng.kind, ImagingFailure::WrongFormat);
  EXPECT_EQ(notPng.format, PictureFormat::Png);
}

// Loading reads the header only: a PNG whose image data is damaged reports its
// size, and fails when its pixels are asked for, copied or streamed alike.
TEST(Picture, PngPixelsAreDecodedWhenAskedFor) {
  const test::TemporaryFolder directory;
  Picture picture;
  picture.loadFromFile(
      directory.write("damaged.png", test::WithDamagedImageData(test::PngFileOf(Bitmap(30, 20)))));
  // The size comes from the header even though the image data is damaged, so the load succeeds.
  EXPECT_EQ(picture.width(), 30);
  EXPECT_EQ(picture.height(), 20);
  const ImagingFault damaged = CopyFailure(picture);
  EXPECT_EQ(damaged.kind, ImagingFailure::DamagedData);
  EXPECT_EQ(damaged.format, PictureFormat::Png);
  BitmapFromRows rows;
  // Streaming reaches the same damaged data and throws as well.
  EXPECT_THROW(picture.streamTo(rows), ImagingError);
}

// Streaming gives the rows a copy gives, for every kind; size-only pictures
// fail the same way, and an empty object streams no rows.
TEST(Picture, StreamedRowsAreTheCopysRows) {
  const test::TemporaryFolder directory;
  // A one-pixel BMP, a white 7 x 5 PNG and a progressive JPEG are used; setDecodeScale(Half)
  // changes only the JPEG.
  for (const auto& [name, bytes] :
       {std::pair{"a.bmp", OnePixelBmp({10, 20, 30})},
        std::pair{"b.png", test::PngFileOf(Bitmap(7, 5), kWhite)},
        std::pair{"c.jpg", test::MakeJpeg(40, 30, JpegLayout::Progressive420)}}) {
    Picture picture;
    picture.loadFromFile(directory.write(name, bytes));
    picture.setDecodeScale(JpegScale::Half);
    for (int round = 0; round < 2; ++round) {  // a JPEG's second round from its kept pixels
      Bitmap copy;
      picture.copyTo(copy);
      BitmapFromRows rows;
      picture.streamTo(rows);
      const Bitmap streamed = rows.take();
      ASSERT_EQ(streamed.width(), copy.width()) << name;
      ASSERT_EQ(streamed.height(), copy.height()) << name;
      EXPECT_EQ(streamed.pixelFormat(), copy.pixelFormat()) << name;
      EXPECT_EQ(streamed.transparent(), copy.transparent()) << name;
      for (std::int32_t y = 0; y < copy.height(); ++y) {
        // Whole strides are compared, so the padding bytes must match as well.
        EXPECT_EQ(std::memcmp(streamed.row(y), copy.row(y), copy.stride()), 0) << name << y;
      }
    }
  }

  Picture icon;
  icon.loadFromFile(directory.write("icon.ico", test::IconFile(16, 16)));
  BitmapFromRows rows;
  try {
    icon.streamTo(rows);
    ADD_FAILURE() << "an icon has no rows";
  } catch (const ImagingError& error) {
    // Streaming an icon fails with the same kind as copying it.
    EXPECT_EQ(error.fault().kind, CopyFailure(icon).kind);
  }
  Picture empty;
  // An empty Picture streams without throwing, so the target yields an empty bitmap.
  empty.streamTo(rows);
  EXPECT_TRUE(rows.take().empty());
}

}  // namespace
}  // namespace tavistry
