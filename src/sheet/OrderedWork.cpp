// Ordered work: the workers claim items in number order under one lock, a few
// items ahead of the calling thread at most, so that what waits to be taken
// up stays bounded however slow one item is; the calling thread waits for the
// next item in order, takes it up, and moves the window on.
#include "sheet/OrderedWork.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace tavistry {
namespace {

// How many items the workers may run ahead of the calling thread, per worker:
// enough that a worker finding its item done early finds another to make while
// the one before is still being made, few enough that little waits.
constexpr std::size_t kItemsAheadPerWorker = 2;

}  // namespace

OrderedWork::OrderedWork(std::size_t count, std::size_t workers)
    : count_(count), workers_(std::max<std::size_t>(1, workers)), stops_(count), made_(count) {}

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

bool OrderedWork::waitToMake(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] {
    return ended_ || nextToMake_ >= count_ ||
           nextToMake_ < takenUp_ + kItemsAheadPerWorker * workers_;
  });
  return !ended_ && nextToMake_ < count_;
}

void OrderedWork::work(const Make& make) {
  std::unique_lock lock(mutex_);
  while (waitToMake(lock)) {
    const std::size_t index = nextToMake_++;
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
