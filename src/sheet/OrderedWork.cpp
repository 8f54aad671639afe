// Ordered work: the workers claim items in making order under one lock, a few
// items ahead of the calling thread at most, so that what waits to be taken
// up stays bounded however slow one item is; the calling thread waits for the
// next item in order, takes it up, and moves the window on.
#include "sheet/OrderedWork.h"

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>

namespace tavistry {
namespace {

// How many items the workers may run ahead of the calling thread, per worker:
// enough that a worker finding its item done early finds another to make while
// the one before is still being made, few enough that little waits.
constexpr std::size_t kItemsAheadPerWorker = 2;

// The order given, or number order where none (or no permutation of the
// items' numbers) is.
std::vector<std::size_t> ValidMakingOrder(std::size_t count, std::vector<std::size_t> given) {
  std::vector<std::size_t> sorted = given;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::size_t> numberOrder(count);
  std::iota(numberOrder.begin(), numberOrder.end(), std::size_t{0});
  return sorted == numberOrder ? given : numberOrder;
}

}  // namespace

OrderedWork::OrderedWork(std::size_t count, std::size_t workers,
                         std::vector<std::size_t> makingOrder)
    : count_(count),
      workers_(std::max<std::size_t>(1, workers)),
      makingOrder_(ValidMakingOrder(count, std::move(makingOrder))),
      stops_(count),
      started_(count),
      made_(count) {}

void OrderedWork::stopAfter(std::size_t index) noexcept {
  for (std::size_t later = index + 1; later < count_; ++later)
    stops_[later].request_stop();
}

void OrderedWork::run(const Make& make, const TakeUp& takeUp) {
  if (workers_ == 1 || count_ <= 1) {
    runInTurn(make, takeUp);
  } else {
    runSideBySide(make, takeUp);
  }
}

void OrderedWork::runInTurn(const Make& make, const TakeUp& takeUp) {
  for (std::size_t index = 0; index < count_; ++index) {
    make(index, stops_[index].get_token());
    if (!takeUp(index)) {
      stopAfter(index);
      return;
    }
  }
}

void OrderedWork::runSideBySide(const Make& make, const TakeUp& takeUp) {
  std::vector<std::thread> threads;
  threads.reserve(workers_);
  try {
    while (threads.size() < workers_)
      threads.emplace_back([this, &make] { work(make); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for: those that started do the work. None
    // started: the calling thread does it all, in turn.
    if (threads.empty()) {
      runInTurn(make, takeUp);
      return;
    }
  }

  std::exception_ptr failure;
  try {
    for (std::size_t index = 0; index < count_ && waitUntilMade(index); ++index) {
      const bool more = takeUp(index);
      {
        const std::lock_guard lock(mutex_);
        takenUp_ = index + 1;
      }
      changed_.notify_all();
      if (!more)
        break;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  finish(failure);
  for (std::thread& thread : threads)
    thread.join();
  if (failure_)
    std::rethrow_exception(failure_);
}

// The first item in making order not yet started whose number is within
// reach of the calling thread; count_ when there is none now. The lowest
// number not yet made is always within reach, so the work never stalls.
std::size_t OrderedWork::nextToMake() const {
  const std::size_t reach = takenUp_ + kItemsAheadPerWorker * workers_;
  for (const std::size_t index : makingOrder_) {
    if (!started_[index] && index < reach)
      return index;
  }
  return count_;
}

bool OrderedWork::waitToMake(std::unique_lock<std::mutex>& lock, std::size_t& index) {
  changed_.wait(lock, [this, &index] {
    index = nextToMake();
    return ended_ || startedCount_ == count_ || index < count_;
  });
  return !ended_ && index < count_;
}

void OrderedWork::work(const Make& make) {
  std::unique_lock lock(mutex_);
  std::size_t index = 0;
  while (waitToMake(lock, index)) {
    started_[index] = true;
    ++startedCount_;
    lock.unlock();
    try {
      make(index, stops_[index].get_token());
    } catch (...) {
      finish(std::current_exception());
      return;
    }
    lock.lock();
    made_[index] = true;
    changed_.notify_all();
  }
}

bool OrderedWork::waitUntilMade(std::size_t index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this, index] { return made_[index] || failure_ != nullptr; });
  return failure_ == nullptr;
}

void OrderedWork::finish(std::exception_ptr failure) noexcept {
  std::size_t firstUntaken = 0;
  {
    const std::lock_guard lock(mutex_);
    if (failure && !failure_)
      failure_ = failure;
    ended_ = true;
    firstUntaken = failure_ ? 0 : takenUp_;
  }
  for (std::size_t index = firstUntaken; index < count_; ++index)
    stops_[index].request_stop();
  changed_.notify_all();
}

}  // namespace tavistry
