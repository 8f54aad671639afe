// A picture's rows handed from the thread that decodes them to a second
// thread that consumes them (converts and reduces them), a batch at a time
// through a ring of a few batches bounded in bytes, so that one picture keeps
// two cores busy: while the consumer takes one batch the producer decodes the
// next. The consumer sees the same rows in the same order as it would on one
// thread, so its result is the same bit for bit.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "imaging/bitmap/RowSink.h"

namespace tavistry {

class RowsOnSecondThread final : public RowSink {
 public:
  // Batches of this many rows (a block of the reduction's width pass) are
  // handed over. The ring holds as many batches as fit in kRingBytes, at
  // least one and at most kMostBatches. One is enough to keep both threads
  // busy: the producer decodes its next rows into its own buffer while the
  // consumer takes the batch, and waits for the batch only to copy them in.
  // Narrower rows get a little slack besides.
  static constexpr std::size_t kBatchRows = 8;
  static constexpr std::size_t kRingBytes = std::size_t{512} << 10;
  static constexpr std::size_t kFewestBatches = 1;
  static constexpr std::size_t kMostBatches = 4;

  // The batches in the ring for rows of rowBytes.
  static std::size_t BatchesFor(std::size_t rowBytes);

  // Hands rows on to next, which must outlive this, on a thread of its own.
  explicit RowsOnSecondThread(RowSink& next);
  // Abandons rows not yet consumed and waits for the second thread.
  ~RowsOnSecondThread() override;
  RowsOnSecondThread(const RowsOnSecondThread&) = delete;
  RowsOnSecondThread& operator=(const RowsOnSecondThread&) = delete;

  // Calls next's begin on this thread, before any row; throws what it throws.
  void begin(const RowFormat& format) override;
  // Copies the rows into the ring, waiting while no batch is free. Throws what
  // next threw on the second thread, once it has: the decode stops there.
  void takeRows(std::span<const std::uint8_t* const> rows) override;
  // Waits until next has taken every row; throws what it threw. Call once
  // the producer has handed on its last row.
  void finish();

 private:
  struct Batch {
    std::vector<std::uint8_t> bytes;
    std::size_t rows = 0;
  };

  void consume();
  void waitForFreeBatch();
  void publishFilling();
  void rethrowConsumerFailure();

  RowSink& next_;
  std::size_t rowBytes_ = 0;
  std::vector<Batch> batches_;  // a ring: queued ones from head_, then the one filling
  std::size_t head_ = 0;        // the oldest queued batch (the consumer's, under the lock)
  std::size_t queued_ = 0;      // under the lock
  std::size_t filling_ = 0;     // the batch being filled (the producer's own)
  std::size_t fillingRows_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;      // no more rows will come
  bool abandoned_ = false;  // the consumer is to stop at once
  bool idle_ = true;        // the consumer has nothing in hand
  std::exception_ptr failure_;
  std::thread consumer_;
};

}  // namespace tavistry
