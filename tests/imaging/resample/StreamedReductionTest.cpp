// The streamed reduction against StretchBitmap on the whole picture: every
// pixel format, gray pictures (reduced as one level a pixel) against their
// three equal channels, rows in batches of every kind, both axes or one,
// spans whose sums need 64 bits; what it refuses; and the work memory it sets
// aside when it is made, before any row.
#include "imaging/resample/StreamedReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "StretchTestSupport.h"
#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

// A picture of format with every byte drawn at random: indices past a short
// colour table, and mask bits outside every channel, turn up too.
Bitmap RandomBitmapOf(PixelFormat format, std::int32_t width, std::int32_t height,
                      std::uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap bitmap(width, height, format, Bitmap::Fill::Zero);
  const std::size_t bytes = RowPixelBytes(width, format);
  for (std::int32_t y = 0; y < height; ++y) {
    std::generate_n(bitmap.row(y), bytes, [&] { return static_cast<std::uint8_t>(random()); });
  }
  if (IsIndexed(format)) {
    std::vector<Rgb> table((std::size_t{1} << BitsPerPixel(format)) * 3 / 4);
    for (Rgb& colour : table) {
      colour = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                static_cast<std::uint8_t>(random())};
    }
    bitmap.setColourTable(table);
  }
  if (format == PixelFormat::Masked16)
    bitmap.setChannelMasks({0xF800, 0x07E0, 0x001F});  // 5-6-5
  if (format == PixelFormat::Masked32)
    bitmap.setChannelMasks({0x3FF00000, 0x000FFC00, 0x000003FF});  // 10-10-10
  return bitmap;
}

// Hands the rows of bitmap to sink, `batch` rows a call.
void SendInBatches(const Bitmap& bitmap, RowSink& sink, std::size_t batch) {
  sink.begin(RowFormatOf(bitmap));
  std::vector<const std::uint8_t*> rows;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    rows.push_back(bitmap.row(y));
    if (rows.size() == batch || y + 1 == bitmap.height()) {
      sink.takeRows(rows);
      rows.clear();
    }
  }
}

Bitmap Streamed(const Bitmap& source, std::int32_t width, std::int32_t height, std::size_t batch) {
  StreamedReduction reduction(source.width(), source.height(), width, height);
  SendInBatches(source, reduction, batch);
  return reduction.take();
}

Bitmap Stretched(Bitmap source, std::int32_t width, std::int32_t height) {
  StretchBitmap(&source, width, height);
  return source;
}

void ExpectSameResult(const Bitmap& streamed, const Bitmap& reference) {
  EXPECT_EQ(streamed.pixelFormat(), PixelFormat::Bgr24);
  EXPECT_TRUE(streamed.colourTable().empty());
  EXPECT_TRUE(test::SamePixels(streamed, reference));
  EXPECT_EQ(streamed.transparent(), reference.transparent());
  EXPECT_EQ(streamed.transparentColour(), reference.transparentColour());
}

struct Shape {
  std::int32_t width, height, newWidth, newHeight;
};

// Both axes, one axis, neither; spans cut anywhere; 64-bit sums on either
// axis (a side of 32768 or more, or more than 128 source pixels per output
// pixel), kept small in the other axis; rows of several width-pass windows.
constexpr Shape kShapes[] = {
    {2, 2, 1, 1},       {9, 17, 4, 5},      {64, 40, 13, 40},   {40, 64, 40, 13},
    {33, 33, 33, 33},   {100, 9, 7, 2},     {117, 90, 116, 89}, {257, 19, 2, 3},
    {5, 300, 3, 2},     {40000, 3, 100, 2}, {3, 40000, 2, 100}, {24, 24, 7, 24},
    {5001, 9, 1999, 4},
};

constexpr PixelFormat kFormats[] = {PixelFormat::Indexed1, PixelFormat::Indexed4,
                                    PixelFormat::Indexed8, PixelFormat::Masked16,
                                    PixelFormat::Bgr24,    PixelFormat::Masked32};

TEST(StreamedReduction, GivesStretchBitmapsBitsForEveryFormatAndShape) {
  std::uint32_t seed = 1;
  for (const PixelFormat format : kFormats) {
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(std::to_string(BitsPerPixel(format)) + " bits, " + std::to_string(s.width) +
                   "x" + std::to_string(s.height) + " -> " + std::to_string(s.newWidth) + "x" +
                   std::to_string(s.newHeight));
      const Bitmap source = RandomBitmapOf(format, s.width, s.height, seed++);
      const Bitmap reference = Stretched(source, s.newWidth, s.newHeight);
      ExpectSameResult(Streamed(source, s.newWidth, s.newHeight, 1u << 20), reference);
    }
  }
}

// A table of grays of every kind a decoder gives: each index its own level
// (8-bit gray files), a quantiser's levels, a short table (indices past it
// read as black), black and white at 1 bit.
struct GrayKind {
  const char* name;
  PixelFormat format;
  std::vector<Rgb> table;
};

std::vector<GrayKind> GrayKinds() {
  const auto grays = [](std::size_t count, auto levelOf) {
    std::vector<Rgb> table(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto level = static_cast<std::uint8_t>(levelOf(i));
      table[i] = {level, level, level};
    }
    return table;
  };
  return {
      {"levels", PixelFormat::Indexed8, grays(256, [](std::size_t i) { return i; })},
      {"quantised", PixelFormat::Indexed8, grays(236, [](std::size_t i) { return i * 255 / 235; })},
      {"short", PixelFormat::Indexed8, grays(200, [](std::size_t i) { return 255 - i; })},
      {"4 bits", PixelFormat::Indexed4, grays(16, [](std::size_t i) { return i * 17; })},
      {"1 bit", PixelFormat::Indexed1, grays(2, [](std::size_t i) { return i * 255; })},
  };
}

// Reduced as levels through either pass or both, in blocks, row by row, and
// with 64-bit sums, a gray picture gives each of its three equal channels the
// bits StretchBitmap gives them.
TEST(StreamedReduction, GrayPicturesGiveTheBitsOfTheirThreeChannels) {
  std::uint32_t seed = 100;
  for (const GrayKind& kind : GrayKinds()) {
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(s.width) + "x" +
                   std::to_string(s.height) + " -> " + std::to_string(s.newWidth) + "x" +
                   std::to_string(s.newHeight));
      Bitmap source = RandomBitmapOf(kind.format, s.width, s.height, seed++);
      source.setColourTable(kind.table);
      source.setTransparent(true);
      source.setTransparentColour(kind.table[0]);
      const Bitmap reference = Stretched(source, s.newWidth, s.newHeight);
      for (const std::size_t batch : {std::size_t{1}, std::size_t{8}, std::size_t{1} << 20})
        ExpectSameResult(Streamed(source, s.newWidth, s.newHeight, batch), reference);
    }
  }
}

// Rows come one at a time, in batches that straddle the eight-row blocks, or
// all at once; 24-bit batches of eight go into the block without staging.
TEST(StreamedReduction, AnyBatchingGivesTheSameBits) {
  for (const PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Indexed8}) {
    const Bitmap source = RandomBitmapOf(format, 61, 43, 7);
    const Bitmap reference = Stretched(source, 17, 11);
    for (const std::size_t batch : {1, 3, 8, 13, 16, 43}) {
      SCOPED_TRACE("batch " + std::to_string(batch));
      ExpectSameResult(Streamed(source, 17, 11, batch), reference);
    }
  }
}

TEST(StreamedReduction, TransparencyKeyTravelsWithTheResult) {
  Bitmap source = test::RandomPicture(30, 20, 3);
  source.setTransparent(true);
  source.setTransparentColour({0, 255, 0});
  const Bitmap streamed = Streamed(source, 10, 7, 5);
  EXPECT_TRUE(streamed.transparent());
  EXPECT_EQ(streamed.transparentColour(), (Rgb{0, 255, 0}));
  ExpectSameResult(streamed, Stretched(source, 10, 7));
}

TEST(StreamedReduction, TakesOnlyPicturesThatShrinkAndAreNotThin) {
  EXPECT_TRUE(CanStreamReduction(2, 2, 1, 1));
  EXPECT_TRUE(CanStreamReduction(10, 10, 10, 10));
  EXPECT_FALSE(CanStreamReduction(10, 10, 11, 5));  // the width grows
  EXPECT_FALSE(CanStreamReduction(10, 10, 5, 11));  // the height grows
  EXPECT_FALSE(CanStreamReduction(1, 10, 1, 5));    // thin: the bilinear path
  EXPECT_FALSE(CanStreamReduction(10, 1, 5, 1));
  EXPECT_FALSE(CanStreamReduction(10, 10, 0, 5));

  EXPECT_THROW(StreamedReduction(10, 10, 12, 5), std::invalid_argument);
  // Rows of another size than it was made for.
  StreamedReduction reduction(10, 10, 5, 5);
  EXPECT_THROW(reduction.begin(RowFormatOf(Bitmap(10, 12))), std::invalid_argument);
}

TEST(StreamedReduction, RowsOutOfTurnAreRefused) {
  const Bitmap source = test::RandomPicture(4, 4, 1);
  const std::uint8_t* row = source.row(0);
  StreamedReduction beforeBegin(4, 4, 2, 2);
  EXPECT_THROW(beforeBegin.takeRows({&row, 1}), AssertionFailure);

  StreamedReduction unfinished(4, 4, 2, 2);
  unfinished.begin(RowFormatOf(source));
  EXPECT_THROW(unfinished.begin(RowFormatOf(source)), AssertionFailure);
  unfinished.takeRows({&row, 1});
  EXPECT_THROW(unfinished.take(), AssertionFailure);

  StreamedReduction tooMany(4, 4, 2, 2);
  SendRows(source, tooMany);
  EXPECT_THROW(tooMany.takeRows({&row, 1}), AssertionFailure);
  EXPECT_TRUE(test::SamePixels(tooMany.take(), Stretched(source, 2, 2)));
}

// Without its tables it says so when it is made, before any row can have been
// decoded, releasing what it had (checked by the leak sanitizer), so that the
// caller can take the whole path.
TEST(StreamedReduction, WithoutWorkMemoryItRefusesAtTheStart) {
  for (int failAt = 0; failAt < 4; ++failAt) {
    test::RefusingMemory memory(failAt);
    EXPECT_THROW(StreamedReduction(40, 30, 9, 7, memory), StreamedReduction::NoWorkMemory);
  }
}

// Once made it asks for no more memory, whatever format the rows turn out to
// have: work memory that refuses everything after what the making took still
// gives the whole result, on either axis or both, in blocks or row by row.
TEST(StreamedReduction, OnceMadeItAsksForNoMoreMemory) {
  for (const char* kind : {"24 bits", "indexed", "gray"}) {
    for (const Shape& s :
         {Shape{40, 30, 9, 7}, Shape{40, 5, 9, 3}, Shape{40, 30, 40, 7}, Shape{40, 30, 9, 30}}) {
      SCOPED_TRACE(std::string(kind) + ", " + std::to_string(s.width) + "x" +
                   std::to_string(s.height) + " -> " + std::to_string(s.newWidth) + "x" +
                   std::to_string(s.newHeight));
      const bool bgr = std::string(kind) == "24 bits";
      Bitmap source =
          RandomBitmapOf(bgr ? PixelFormat::Bgr24 : PixelFormat::Indexed8, s.width, s.height, 5);
      if (std::string(kind) == "gray")
        source.setColourTable(GrayKinds()[1].table);
      int failAt = 0;
      for (;; ++failAt) {
        test::RefusingMemory memory(failAt);
        try {
          StreamedReduction reduction(s.width, s.height, s.newWidth, s.newHeight, memory);
          SendInBatches(source, reduction, 1);
          ExpectSameResult(reduction.take(), Stretched(source, s.newWidth, s.newHeight));
          break;
        } catch (const StreamedReduction::NoWorkMemory&) {
        }
      }
      EXPECT_GT(failAt, 0);
    }
  }
}

}  // namespace
}  // namespace tavistry
