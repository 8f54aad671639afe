// Bitmaps at the ends of a row stream: what a bitmap announces and hands on
// arrives whole in the bitmap filled from it, and rows out of turn are refused.
#include "imaging/bitmap/BitmapRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

// A width of 13 makes packed rows end mid-byte and most rows need padding. The fill 31y + 7b + 1
// differs per row and byte, and the copy must also carry the table, masks and colour key.
TEST(BitmapRows, RoundTripKeepsPixelsTableMasksAndKey) {
  for (const PixelFormat format :
       {PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Masked16, PixelFormat::Bgr24}) {
    Bitmap original(13, 5, format, Bitmap::Fill::Zero);
    for (std::int32_t y = 0; y < original.height(); ++y) {
      for (std::size_t b = 0; b < RowPixelBytes(original.width(), format); ++b)
        original.row(y)[b] = static_cast<std::uint8_t>(31 * y + 7 * b + 1);
    }
    original.setColourTable({{1, 2, 3}, {4, 5, 6}});
    original.setChannelMasks({0x7C00, 0x03E0, 0x001F});
    original.setTransparent(true);
    original.setTransparentColour({4, 5, 6});

    BitmapFromRows sink;
    SendRows(original, sink);
    const Bitmap copy = sink.take();
    ASSERT_EQ(copy.pixelFormat(), format);
    ASSERT_EQ(copy.width(), 13);
    ASSERT_EQ(copy.height(), 5);
    for (std::int32_t y = 0; y < copy.height(); ++y) {
      EXPECT_EQ(std::memcmp(copy.row(y), original.row(y), RowPixelBytes(13, format)), 0);
      // Bytes between the pixel data and the stride must come out zero in the copy.
      for (std::size_t b = RowPixelBytes(13, format); b < copy.stride(); ++b)
        EXPECT_EQ(copy.row(y)[b], 0) << "padding of row " << y;
    }
    EXPECT_EQ(copy.colourTable(), original.colourTable());
    EXPECT_EQ(copy.channelMasks(), original.channelMasks());
    EXPECT_TRUE(copy.transparent());
    EXPECT_EQ(copy.transparentColour(), (Rgb{4, 5, 6}));
  }
}

TEST(BitmapRows, EmptyBitmapGivesAnEmptyBitmap) {
  BitmapFromRows sink;
  SendRows(Bitmap(), sink);
  EXPECT_TRUE(sink.take().empty());
}

TEST(BitmapRows, BitmapBeyondItsLimitIsRefusedBeforeAllocating) {
  // 5 pixels of 3 bytes make 15, with a stride of 16, so three rows need exactly 48 bytes. A limit
  // of 48 is accepted and 47 is refused when begin is called.
  const Bitmap source(5, 3);  // three rows of 16 bytes
  BitmapFromRows exact(48);
  SendRows(source, exact);
  EXPECT_EQ(exact.take().height(), 3);
  BitmapFromRows tooSmall(47);
  EXPECT_THROW(tooSmall.begin(RowFormatOf(source)), std::bad_alloc);
  // 65500 rows of 196500 bytes come to about 12.9e9 bytes, beyond the 2^32 limit, so begin must
  // refuse before trying to allocate.
  RowFormat huge = RowFormatOf(source);
  huge.width = huge.height = 65500;
  EXPECT_THROW(BitmapFromRows(std::uint64_t{1} << 32).begin(huge), std::bad_alloc);
}

// Rows or take before begin, take with one of two rows delivered, and rows beyond the announced
// height must each raise AssertionFailure.
TEST(BitmapRows, RowsOutOfTurnAreRefused) {
  const Bitmap source(3, 2);
  const std::uint8_t* row = source.row(0);
  BitmapFromRows notBegun;
  EXPECT_THROW(notBegun.takeRows({&row, 1}), AssertionFailure);
  EXPECT_THROW(notBegun.take(), AssertionFailure);

  BitmapFromRows sink;
  sink.begin(RowFormatOf(source));
  sink.takeRows({&row, 1});
  EXPECT_THROW(sink.take(), AssertionFailure);  // one row still missing
  const std::uint8_t* rows[] = {row, row};
  EXPECT_THROW(sink.takeRows(rows), AssertionFailure);  // one too many
}

}  // namespace
}  // namespace tavistry
