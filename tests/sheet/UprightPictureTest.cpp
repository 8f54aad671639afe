// Photographs stored turned, as phones store portraits: the slot records and
// shows them upright, the sheet plans, decodes and draws them upright beside
// untagged pictures, and the sheet's JPEG data records no orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/decode/Picture.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/resample/StretchUtils.h"
#include "sheet/SheetComposer.h"
#include "sheet/SlotPicture.h"
#include "support/BmpFixtures.h"
#include "support/OrientationFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::ByteOrder;

constexpr int kTurnedClockwise = 6;

// A 1000 x 500 photograph stored to be turned a quarter clockwise: upright
// 500 x 1000.
class UprightPictureTest : public ::testing::Test {
 protected:
  UprightPictureTest()
      : stored_(EncodeJpeg(test::PatternBitmap(1000, 500, 5), 90)),
        untaggedPath_(folder_.write("stored.jpg", stored_)),
        taggedPath_(folder_.write(
            "portrait.jpg",
            test::WithJpegExif(stored_, test::CameraExif(kTurnedClockwise, ByteOrder::Motorola)))) {
  }

  // The untagged file decoded at scale, turned upright by the tag's
  // definition and stretched: what the tagged file must give.
  Bitmap ExpectedUpright(JpegScale scale, std::int32_t width, std::int32_t height) const {
    Picture picture;
    picture.loadFromFile(untaggedPath_);
    picture.setDecodeScale(scale);
    Bitmap stored;
    picture.copyTo(stored);
    Bitmap upright = test::UprightReference(stored, kTurnedClockwise);
    StretchBitmap(&upright, width, height);
    return upright;
  }

  test::TemporaryFolder folder_;
  std::vector<std::uint8_t> stored_;
  std::string untaggedPath_;
  std::string taggedPath_;
};

void ExpectSameArea(const Bitmap& sheet, std::int32_t left, std::int32_t top,
                    const Bitmap& picture) {
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    ASSERT_EQ(std::memcmp(sheet.row(top + y) + 3 * left, picture.row(y),
                          3 * static_cast<std::size_t>(picture.width())),
              0)
        << "row " << y;
  }
}

// The marker codes of a JPEG file from its start up to its first scan.
std::vector<std::uint8_t> MarkersBeforeScan(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::uint8_t> markers;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    markers.push_back(jpeg[at + 1]);
    if (jpeg[at + 1] == 0xDA)
      break;
    at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  return markers;
}

TEST_F(UprightPictureTest, SlotRecordsAndShowsTheUprightPicture) {
  const LoadedSlot slot = LoadSlot(taggedPath_, 117, 117);
  EXPECT_EQ(slot.record.sourceWidth, 500);
  EXPECT_EQ(slot.record.sourceHeight, 1000);
  // 1/8 gives 63 x 125 upright, too narrow for the box; 1/4 covers it.
  const Bitmap expected = ExpectedUpright(JpegScale::Quarter, 58, 117);
  ASSERT_EQ(slot.thumbnail.width(), 58);
  ASSERT_EQ(slot.thumbnail.height(), 117);
  ExpectSameArea(slot.thumbnail, 0, 0, expected);

  const SlotRecord recorded = RecordSlot(taggedPath_);
  EXPECT_EQ(recorded.sourceWidth, 500);
  EXPECT_EQ(recorded.sourceHeight, 1000);
  const SlotRecord asStored = RecordSlot(taggedPath_, OrientationUse::AsStored);
  EXPECT_EQ(asStored.sourceWidth, 1000);
  EXPECT_EQ(asStored.sourceHeight, 500);
}

// In a 240 box the upright picture is 120 x 240. Its coarsest decode that
// covers that is 1/4 (125 x 250 upright); compared as stored (250 x 125), it
// would have been 1/2.
TEST_F(UprightPictureTest, SheetDrawsItUprightBesideAnUntaggedPicture) {
  const Bitmap plain = test::PatternBitmap(200, 100, 6);
  const std::string plainPath = folder_.write("plain.bmp", test::BmpFileOf(plain));
  const std::vector<SlotRecord> slots{RecordSlot(taggedPath_), RecordSlot(plainPath)};
  const auto composed = ComposeSheet(slots, 240, 10);
  ASSERT_TRUE(composed);
  ASSERT_TRUE(composed->failures.empty());
  const Bitmap& sheet = composed->sheet;
  ASSERT_EQ(sheet.width(), 200);
  ASSERT_EQ(sheet.height(), 240 + 10 + 100);
  ExpectSameArea(sheet, 40, 0, ExpectedUpright(JpegScale::Quarter, 120, 240));
  ExpectSameArea(sheet, 0, 250, plain);

  const std::vector<std::uint8_t> jpeg = EncodeJpeg(sheet, 85);
  const std::vector<std::uint8_t> markers = MarkersBeforeScan(jpeg);
  ASSERT_FALSE(markers.empty());
  EXPECT_EQ(markers.front(), 0xE0);  // JFIF
  EXPECT_EQ(std::count(markers.begin(), markers.end(), 0xE1), 0) << "an APP1 segment";
  EXPECT_EQ(markers.back(), 0xDA);
}

}  // namespace
}  // namespace tavistry
