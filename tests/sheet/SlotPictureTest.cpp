// Loading a picture into a slot: the full-size record, the thumbnail from a
// reduced decode, and pictures that fit shown as they are.
#include "sheet/SlotPicture.h"

#include <gtest/gtest.h>

#include "imaging/ImagingError.h"
#include "imaging/jpeg/JpegWriter.h"
#include "sheet/SheetComposer.h"
#include "support/BmpFixtures.h"
#include "support/IconFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::TemporaryFolder;
using test::WriteBytes;

TEST(SlotPicture, LargeJpegRecordsFullSizeAndFitsThumbnail) {
  const TemporaryFolder folder;
  const std::string path = folder.file("photo.jpg");
  // A 1600×1200 patterned picture encoded at quality 80 is large enough to need a reduced decode.
  WriteBytes(path, EncodeJpeg(test::PatternBitmap(1600, 1200, 9), 80));

  // Fitting into 117×117 scales by 117/1600. The height becomes 1200·117/1600 = 87.75, which the
  // expected value shows is cut to 87, while the record keeps the full 1600×1200.
  const LoadedSlot slot = LoadSlot(path, 117, 117);
  EXPECT_EQ(slot.record.source.name(), path);
  EXPECT_EQ(slot.record.sourceWidth, 1600);
  EXPECT_EQ(slot.record.sourceHeight, 1200);
  EXPECT_EQ(slot.thumbnail.width(), 117);
  EXPECT_EQ(slot.thumbnail.height(), 87);

  // RecordSlot gives the same record as LoadSlot without making a thumbnail.
  const SlotRecord recorded = RecordSlot(path);
  EXPECT_EQ(recorded.source.name(), path);
  EXPECT_EQ(recorded.sourceWidth, 1600);
  EXPECT_EQ(recorded.sourceHeight, 1200);
}

TEST(SlotPicture, PictureThatFitsIsShownAsItIs) {
  const TemporaryFolder folder;
  const std::string path = folder.file("small.bmp");
  const Bitmap picture = test::PatternBitmap(100, 50, 4);
  WriteBytes(path, test::BmpFileOf(picture));

  // A 100×50 picture already fits within 117, so it is not scaled, and its last pixel is compared
  // exactly.
  const LoadedSlot slot = LoadSlot(path, 117, 117);
  EXPECT_EQ(slot.record.sourceWidth, 100);
  EXPECT_EQ(slot.record.sourceHeight, 50);
  ASSERT_EQ(slot.thumbnail.width(), 100);
  ASSERT_EQ(slot.thumbnail.height(), 50);
  EXPECT_EQ(test::PixelAt(slot.thumbnail, 99, 49), test::PixelAt(picture, 99, 49));
}

TEST(SlotPicture, LoadFailuresPropagate) {
  const TemporaryFolder folder;
  // A missing file throws both when loading and when recording.
  EXPECT_ANY_THROW(LoadSlot(folder.file("missing.png"), 117, 117));
  EXPECT_ANY_THROW(RecordSlot(folder.file("missing.png")));
  const std::string empty = folder.file("empty.jpg");
  WriteBytes(empty, {});
  EXPECT_ANY_THROW(LoadSlot(empty, 117, 117));  // its size cannot be asked at a reduced scale
}

// Recording finds, without decoding, what drawing would fail on before its
// first pixel, with the fault drawing gives.
TEST(SlotPicture, RecordingRefusesWhatCannotBeDrawn) {
  const TemporaryFolder folder;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImagingFailure failure;
  } cases[] = {
      {"empty.jpg", {}, ImagingFailure::EmptyFile},
      {"icon.ico", test::IconFile(16, 16), ImagingFailure::NoPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(c.name);
    WriteBytes(path, c.bytes);
    // Only ImagingError is caught here, so any other exception ends the test.
    try {
      RecordSlot(path);
      ADD_FAILURE() << "recorded";
    } catch (const ImagingError& error) {
      EXPECT_EQ(error.fault().kind, c.failure);
    }
    // The record is built by hand with zero sizes, skipping RecordSlot, so drawing has to meet the
    // file itself. It must still return a sheet, holding one failure of the same kind.
    const std::vector<SlotRecord> slots{{path, 0, 0}};
    const std::optional<ComposedSheet> drawn = ComposeSheet(slots, 120, 0);
    ASSERT_TRUE(drawn.has_value());
    ASSERT_EQ(drawn->failures.size(), 1u);
    EXPECT_EQ(drawn->failures[0].fault.kind, c.failure);
  }
}

// Recording reads the header only; the pixels are decoded for the thumbnail.
TEST(SlotPicture, RecordingDecodesNoPixels) {
  const TemporaryFolder folder;
  const std::string path = folder.file("damaged.png");
  // Only the image data is damaged, so the header that recording reads stays intact.
  WriteBytes(path, test::WithDamagedImageData(test::PngFileOf(test::PatternBitmap(300, 200, 2))));
  const SlotRecord recorded = RecordSlot(path);
  EXPECT_EQ(recorded.sourceWidth, 300);
  EXPECT_EQ(recorded.sourceHeight, 200);
  // Decoding the pixels for the thumbnail reaches the damage and throws.
  EXPECT_ANY_THROW(LoadSlot(path, 117, 117));
}

}  // namespace
}  // namespace tavistry
