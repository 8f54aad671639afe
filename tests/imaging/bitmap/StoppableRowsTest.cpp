// Rows that stop on request: everything passes unchanged until the stop, the
// stop is seen at the next batch and nothing reaches the sink after it.
#include "imaging/bitmap/StoppableRows.h"

#include <gtest/gtest.h>

#include <cstring>

#include "imaging/bitmap/BitmapRows.h"

namespace tavistry {
namespace {

// Counts what arrives and requests the stop when the batch numbered stopAt
// (from 1) arrives.
class StoppingSink : public RowSink {
 public:
  StoppingSink(std::stop_source& source, int stopAt) : source_(source), stopAt_(stopAt) {}
  void begin(const RowFormat&) override { began = true; }
  void takeRows(std::span<const std::uint8_t* const>) override {
    if (++batches == stopAt_)
      source_.request_stop();
  }

  bool began = false;
  int batches = 0;

 private:
  std::stop_source& source_;
  int stopAt_;
};

TEST(StoppableRows, StopIsSeenAtTheNextBatchAndNothingPassesAfterIt) {
  const std::uint8_t row[3] = {1, 2, 3};
  const std::uint8_t* const rows[] = {row};
  const RowFormat format{1, 5, PixelFormat::Bgr24, {}, {}, false, {}};
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    std::stop_source source;
    StoppingSink sink(source, stopAt);
    StoppableRows stoppable(sink, source.get_token());
    stoppable.begin(format);
    for (int batch = 1; batch <= stopAt; ++batch)
      stoppable.takeRows(rows);
    EXPECT_THROW(stoppable.takeRows(rows), DecodeStopped);
    EXPECT_EQ(sink.batches, stopAt);
  }

  std::stop_source stopped;
  stopped.request_stop();
  StoppingSink sink(stopped, 0);
  StoppableRows stoppable(sink, stopped.get_token());
  EXPECT_THROW(stoppable.begin(format), DecodeStopped);
  EXPECT_FALSE(sink.began);
}

TEST(StoppableRows, WithoutAStopRowsPassUnchanged) {
  Bitmap original(7, 20, PixelFormat::Bgr24, Bitmap::Fill::Zero);
  for (std::int32_t y = 0; y < original.height(); ++y) {
    for (std::int32_t b = 0; b < 21; ++b)
      original.row(y)[b] = static_cast<std::uint8_t>(y * 21 + b);
  }
  BitmapFromRows copy;
  StoppableRows stoppable(copy, std::stop_token());
  SendRows(original, stoppable);
  const Bitmap received = copy.take();
  ASSERT_EQ(received.height(), 20);
  for (std::int32_t y = 0; y < received.height(); ++y)
    EXPECT_EQ(std::memcmp(received.row(y), original.row(y), 21), 0) << "row " << y;
}

}  // namespace
}  // namespace tavistry
