// Numbered items made by a few threads at once and taken up one by one, in
// number order, on the calling thread: the sheet's pictures decoded side by
// side and drawn top to bottom. The workers may make them in another order
// (the costliest first, so that no core is left idle at the end while one
// long item finishes). With one worker the same calls happen one after
// another, in number order, on the calling thread alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

namespace tavistry {

class OrderedWork {
 public:
  // Makes item index. stop is requested once the item is no longer wanted;
  // make may then return early.
  using Make = std::function<void(std::size_t index, std::stop_token stop)>;
  // Takes item index up once it is made; false ends the work with it.
  using TakeUp = std::function<bool(std::size_t index)>;

  // count items, made by at most workers threads at once (0 counts as 1), in
  // makingOrder (a permutation of 0 to count - 1; empty: number order).
  OrderedWork(std::size_t count, std::size_t workers, std::vector<std::size_t> makingOrder = {});
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Asks every item after index to stop. Safe from any thread, from make too.
  void stopAfter(std::size_t index) noexcept;

  // Calls make once for each item, at most 2 x workers items ahead of the one
  // to be taken up next (each worker starts the first item in making order
  // within that reach), and takeUp for each in order as soon as it is made
  // and the one before it was taken up. When takeUp returns false the items
  // after it are asked to stop and are not taken up. With one worker (or one
  // item, or when no thread can be started) make(i) and takeUp(i) run in turn
  // on the calling thread. Returns once every thread it started has ended;
  // the first exception of make or takeUp stops every item and is rethrown
  // then. Call once.
  void run(const Make& make, const TakeUp& takeUp);

 private:
  void runInTurn(const Make& make, const TakeUp& takeUp);
  void runSideBySide(const Make& make, const TakeUp& takeUp);
  void work(const Make& make);
  std::size_t nextToMake() const;
  bool waitToMake(std::unique_lock<std::mutex>& lock, std::size_t& index);
  bool waitUntilMade(std::size_t index);
  void finish(std::exception_ptr failure) noexcept;

  const std::size_t count_;
  const std::size_t workers_;
  const std::vector<std::size_t> makingOrder_;
  std::vector<std::stop_source> stops_;  // one per item

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> started_;
  std::vector<bool> made_;
  std::size_t startedCount_ = 0;
  std::size_t takenUp_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
};

}  // namespace tavistry
