// One mutex and one condition variable guard the ring; the producer copies
// into the batch after the queued ones without the lock (the consumer never
// touches it until it is queued), and the consumer hands a queued batch to
// the sink without the lock (the producer never touches it until released).
#include "imaging/pipeline/RowsOnSecondThread.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "imaging/bitmap/PixelFormat.h"

namespace tavistry {

RowsOnSecondThread::RowsOnSecondThread(RowSink& next) : next_(next) {}

std::size_t RowsOnSecondThread::BatchesFor(std::size_t rowBytes) {
  const std::size_t batchBytes = std::max<std::size_t>(1, kBatchRows * rowBytes);
  return std::clamp(kRingBytes / batchBytes, kFewestBatches, kMostBatches);
}

RowsOnSecondThread::~RowsOnSecondThread() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  if (consumer_.joinable())
    consumer_.join();
}

void RowsOnSecondThread::begin(const RowFormat& format) {
  next_.begin(format);
  rowBytes_ = RowPixelBytes(format.width, format.pixelFormat);
  batches_.resize(BatchesFor(rowBytes_));
  for (Batch& batch : batches_)
    batch.bytes.resize(kBatchRows * rowBytes_);
  consumer_ = std::thread([this] { consume(); });
}

void RowsOnSecondThread::takeRows(std::span<const std::uint8_t* const> rows) {
  for (const std::uint8_t* row : rows) {
    if (fillingRows_ == 0)
      waitForFreeBatch();
    Batch& filling = batches_[filling_];
    std::memcpy(filling.bytes.data() + fillingRows_ * rowBytes_, row, rowBytes_);
    if (++fillingRows_ == kBatchRows)
      publishFilling();
  }
}

void RowsOnSecondThread::finish() {
  if (fillingRows_ > 0)
    publishFilling();
  std::unique_lock lock(mutex_);
  ended_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return failure_ || (queued_ == 0 && idle_); });
  if (failure_)
    std::rethrow_exception(failure_);
}

// Waits until the batch after the queued ones is free (the consumer has
// finished with it); throws the consumer's failure instead.
void RowsOnSecondThread::waitForFreeBatch() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || queued_ < batches_.size(); });
  if (failure_)
    std::rethrow_exception(failure_);
}

// Queues the batch being filled; throws the consumer's failure instead.
void RowsOnSecondThread::publishFilling() {
  const std::lock_guard lock(mutex_);
  if (failure_)
    std::rethrow_exception(failure_);
  batches_[filling_].rows = fillingRows_;
  ++queued_;
  filling_ = (filling_ + 1) % batches_.size();
  fillingRows_ = 0;
  changed_.notify_all();
}

void RowsOnSecondThread::consume() {
  // On the stack: the consumer asks the heap for nothing (a thread that does
  // may be given a heap arena of its own).
  std::array<const std::uint8_t*, kBatchRows> pointers{};
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return abandoned_ || queued_ > 0 || ended_; });
    if (abandoned_ || queued_ == 0)
      return;
    Batch& batch = batches_[head_];
    idle_ = false;
    lock.unlock();
    for (std::size_t i = 0; i < batch.rows; ++i)
      pointers[i] = batch.bytes.data() + i * rowBytes_;
    std::exception_ptr failure;
    try {
      next_.takeRows(std::span(pointers.data(), batch.rows));
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    idle_ = true;
    head_ = (head_ + 1) % batches_.size();
    --queued_;
    if (failure)
      failure_ = failure;
    changed_.notify_all();
    if (failure_)
      return;
  }
}

}  // namespace tavistry
