// The hand-over of rows to a second thread: every row arrives once, in order,
// whatever batches the producer sends; a consumer's failure reaches the
// producer, and a producer that gives up leaves no thread behind.
#include "imaging/pipeline/RowsOnSecondThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavistry {
namespace {

// Keeps each row's first byte; throws once it has taken failAt rows.
class RecordingSink final : public RowSink {
 public:
  explicit RecordingSink(std::size_t failAt = SIZE_MAX) : failAt_(failAt) {}
  void begin(const RowFormat& format) override { width = format.width; }
  void takeRows(std::span<const std::uint8_t* const> rows) override {
    for (const std::uint8_t* row : rows) {
      if (firsts.size() == failAt_)
        throw std::runtime_error("sink refused");
      firsts.push_back(row[0]);
    }
  }
  std::int32_t width = 0;
  std::vector<std::uint8_t> firsts;

 private:
  std::size_t failAt_;
};

RowFormat Gray(std::int32_t width, std::int32_t height) {
  RowFormat format;
  format.width = width;
  format.height = height;
  format.pixelFormat = PixelFormat::Indexed8;
  return format;
}

// Sends height rows of width bytes numbered from 0, count at a time.
void SendNumberedRows(RowSink& sink, int height, int count, std::size_t width = 5) {
  std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height),
                                              std::vector<std::uint8_t>(width));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)][0] = static_cast<std::uint8_t>(y);
  for (int y = 0; y < height; y += count) {
    std::vector<const std::uint8_t*> batch;
    for (int i = y; i < std::min(height, y + count); ++i)
      batch.push_back(rows[static_cast<std::size_t>(i)].data());
    sink.takeRows(batch);
  }
}

TEST(RowsOnSecondThread, EveryRowArrivesOnceInOrder) {
  // Narrow rows get a ring of several batches, wide ones a single batch.
  constexpr std::int32_t kWideRow = 70000;
  ASSERT_EQ(RowsOnSecondThread::BatchesFor(kWideRow), 1u);
  ASSERT_GT(RowsOnSecondThread::BatchesFor(5), 1u);
  for (const std::int32_t width : {5, kWideRow}) {
    for (const int height : {1, 15, 16, 17, 200}) {
      for (const int count : {1, 3, 8, 40}) {
        SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(height) + " high, " +
                     std::to_string(count) + " at a time");
        RecordingSink sink;
        RowsOnSecondThread handOver(sink);
        handOver.begin(Gray(width, height));
        SendNumberedRows(handOver, height, count, static_cast<std::size_t>(width));
        handOver.finish();
        ASSERT_EQ(sink.firsts.size(), static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
          EXPECT_EQ(sink.firsts[static_cast<std::size_t>(y)], static_cast<std::uint8_t>(y));
        EXPECT_EQ(sink.width, width);
      }
    }
  }
}

TEST(RowsOnSecondThread, TheConsumersFailureReachesTheProducer) {
  for (const std::size_t failAt : {std::size_t{0}, std::size_t{20}, std::size_t{199}}) {
    RecordingSink sink(failAt);
    RowsOnSecondThread handOver(sink);
    handOver.begin(Gray(5, 200));
    EXPECT_THROW(
        {
          SendNumberedRows(handOver, 200, 8);
          handOver.finish();
        },
        std::runtime_error);
    EXPECT_EQ(sink.firsts.size(), failAt);
  }
}

TEST(RowsOnSecondThread, AProducerThatGivesUpLeavesNoThread) {
  RecordingSink sink;
  {
    RowsOnSecondThread handOver(sink);
    handOver.begin(Gray(5, 200));
    SendNumberedRows(handOver, 100, 8);
  }  // never finished: the rows queued are dropped and the thread joined
  EXPECT_LE(sink.firsts.size(), 100u);
}

}  // namespace
}  // namespace tavistry
