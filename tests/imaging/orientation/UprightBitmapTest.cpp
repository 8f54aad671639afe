// Stored rows turned upright: every orientation on every pixel format, rows
// arriving one at a time or all at once, against the upright picture worked
// out from the tag's definition; mirrored rows streaming through; and which
// orientations hand rows on while the stored rows still arrive.
#include "imaging/orientation/UprightBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/orientation/MirroredRows.h"
#include "imaging/orientation/UprightRows.h"
#include "support/OrientationFixtures.h"

namespace tavistry {
namespace {

constexpr PixelFormat kFormats[] = {PixelFormat::Indexed1, PixelFormat::Indexed4,
                                    PixelFormat::Indexed8, PixelFormat::Masked16,
                                    PixelFormat::Bgr24,    PixelFormat::Masked32};

// 13 x 6: odd widths leave part of a byte unused in packed rows, and every
// byte differs from its neighbours, so a misplaced pixel shows.
Bitmap StoredBitmap(PixelFormat format) {
  Bitmap bitmap(13, 6, format, Bitmap::Fill::Zero);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    for (std::size_t b = 0; b < RowPixelBytes(bitmap.width(), format); ++b)
      bitmap.row(y)[b] = static_cast<std::uint8_t>(37 * y + 11 * b + 5);
  }
  std::vector<Rgb> table;
  for (int i = 0; i < 256; ++i)
    table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 7)});
  bitmap.setColourTable(table);
  bitmap.setTransparent(true);
  bitmap.setTransparentColour({1, 2, 3});
  return bitmap;
}

// The rows of bitmap handed over count at a time.
void SendInBatches(const Bitmap& bitmap, std::size_t count, RowSink& sink) {
  sink.begin(RowFormatOf(bitmap));
  std::vector<const std::uint8_t*> rows;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    rows.push_back(bitmap.row(y));
    if (rows.size() == count || y + 1 == bitmap.height()) {
      sink.takeRows(rows);
      rows.clear();
    }
  }
}

// The upright picture of stored, with stored's channel masks and zero
// padding after each row's pixels.
void ExpectUpright(const Bitmap& upright, const Bitmap& stored, int orientation) {
  ASSERT_EQ(test::UprightMismatch(upright, stored, orientation), std::nullopt);
  EXPECT_EQ(upright.channelMasks(), stored.channelMasks());
  for (std::int32_t y = 0; y < upright.height(); ++y) {
    for (std::size_t b = RowPixelBytes(upright.width(), upright.pixelFormat());
         b < upright.stride(); ++b) {
      ASSERT_EQ(upright.row(y)[b], 0) << "padding of row " << y;
    }
  }
}

TEST(UprightBitmap, EveryOrientationOnEveryFormatWhateverTheBatches) {
  for (const PixelFormat format : kFormats) {
    const Bitmap stored = StoredBitmap(format);
    for (int orientation = 1; orientation <= 8; ++orientation) {
      for (const std::size_t batch : {std::size_t{1}, std::size_t{4}, std::size_t{6}}) {
        SCOPED_TRACE("format " + std::to_string(BitsPerPixel(format)) + ", orientation " +
                     std::to_string(orientation) + ", batches of " + std::to_string(batch));
        UprightBitmapFromRows upright(static_cast<Orientation>(orientation));
        SendInBatches(stored, batch, upright);
        ExpectUpright(upright.take(), stored, orientation);
      }
    }
  }
}

TEST(UprightBitmap, RowsOutOfTurnAreRefused) {
  const Bitmap stored(3, 2);
  const std::uint8_t* rows[] = {stored.row(0), stored.row(1), stored.row(0)};
  UprightBitmapFromRows notBegun(Orientation::Rotate90Clockwise);
  EXPECT_THROW(notBegun.takeRows({rows, 1}), AssertionFailure);
  UprightBitmapFromRows upright(Orientation::Rotate90Clockwise);
  upright.begin(RowFormatOf(stored));
  upright.takeRows({rows, 1});
  EXPECT_THROW(upright.take(), AssertionFailure);
  EXPECT_THROW(upright.takeRows({rows, 2}), AssertionFailure);
}

// Turned a quarter, the 13 x 6 picture at 24 bits is 6 pixels (20 bytes with
// the padding) by 13 rows: 260 bytes.
TEST(UprightBitmap, StaysWithinItsBudget) {
  const Bitmap stored = StoredBitmap(PixelFormat::Bgr24);
  UprightBitmapFromRows tooSmall(Orientation::Rotate90Clockwise, 259);
  EXPECT_THROW(tooSmall.begin(RowFormatOf(stored)), std::bad_alloc);
  UprightBitmapFromRows enough(Orientation::Rotate90Clockwise, 260);
  SendRows(stored, enough);
  EXPECT_EQ(enough.take().height(), 13);
}

// Remembers how many rows it had when each batch came, and keeps the rows.
class RecordingSink final : public RowSink {
 public:
  void begin(const RowFormat& format) override { rows_.begin(format); }
  void takeRows(std::span<const std::uint8_t* const> rows) override {
    rows_.takeRows(rows);
    received_ += rows.size();
  }
  std::size_t received() const { return received_; }
  Bitmap take() { return rows_.take(); }

 private:
  BitmapFromRows rows_;
  std::size_t received_ = 0;
};

TEST(UprightBitmap, MirroredRowsStreamThroughInBatchesOfAnySize) {
  for (const PixelFormat format : kFormats) {
    const Bitmap stored = StoredBitmap(format);
    for (const std::size_t batch : {std::size_t{1}, std::size_t{6}}) {
      SCOPED_TRACE("format " + std::to_string(BitsPerPixel(format)));
      RecordingSink sink;
      MirroredRows mirrored(sink);
      SendInBatches(stored, batch, mirrored);
      ExpectUpright(sink.take(), stored, 2);
    }
  }
}

// Upright and mirrored pictures reach the sink row by row as they arrive;
// the others only once every stored row is in.
TEST(UprightBitmap, OnlyUprightAndMirroredPicturesStream) {
  const Bitmap stored = StoredBitmap(PixelFormat::Bgr24);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    RecordingSink sink;
    std::vector<std::size_t> receivedAfterEachRow;
    SendUprightRows(
        static_cast<Orientation>(orientation), UINT64_MAX,
        [&](RowSink& storedSink) {
          storedSink.begin(RowFormatOf(stored));
          for (std::int32_t y = 0; y < stored.height(); ++y) {
            const std::uint8_t* row = stored.row(y);
            storedSink.takeRows({&row, 1});
            receivedAfterEachRow.push_back(sink.received());
          }
        },
        sink);
    const bool streams = orientation <= 2;
    EXPECT_EQ(receivedAfterEachRow.front(), streams ? 1u : 0u);
    ExpectUpright(sink.take(), stored, orientation);
  }
}

}  // namespace
}  // namespace tavistry
