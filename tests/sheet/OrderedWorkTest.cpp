// Ordered work: items taken up in order on the calling thread however the
// workers finish them, never too far ahead, the items after an end or a
// failure stopped (each test's later items block until stopped, so a stop
// that does not arrive hangs the test), and exceptions carried out of run.
#include "sheet/OrderedWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tavistry {
namespace {

// Blocks until stop is requested.
void WaitForStop(const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any never;
  std::unique_lock lock(mutex);
  never.wait(lock, stop, [] { return false; });
}

// A flag one thread raises and others wait for.
class Signal {
 public:
  void raise() {
    {
      const std::lock_guard lock(mutex_);
      raised_ = true;
    }
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

TEST(OrderedWork, ItemsAreTakenUpInOrderOnTheCallingThreadHoweverTheyFinish) {
  for (const std::size_t workers : {1u, 2u, 3u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    constexpr std::size_t kCount = 7;
    std::vector<Signal> made(kCount);
    std::vector<std::atomic<bool>> madeFlags(kCount);
    std::vector<std::thread::id> makers(kCount);
    std::vector<std::size_t> takenUp;
    std::atomic<std::size_t> takenUpCount = 0;
    std::atomic<bool> tooFarAhead = false;
    OrderedWork work(kCount, workers);
    work.run(
        [&](std::size_t index, const std::stop_token&) {
          if (index >= takenUpCount + 2 * workers)
            tooFarAhead = true;
          // With more than one worker, each even item finishes after the odd
          // one behind it.
          if (workers > 1 && index % 2 == 0 && index + 1 < kCount)
            made[index + 1].wait();
          makers[index] = std::this_thread::get_id();
          madeFlags[index] = true;
          made[index].raise();
        },
        [&](std::size_t index) {
          EXPECT_TRUE(madeFlags[index]) << index;
          takenUp.push_back(index);
          ++takenUpCount;
          return true;
        });
    EXPECT_EQ(takenUp, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(tooFarAhead);
    const bool madeHere = std::all_of(makers.begin(), makers.end(), [](std::thread::id maker) {
      return maker == std::this_thread::get_id();
    });
    EXPECT_EQ(madeHere, workers == 1);
  }
}

// A count of arrivals that the first arrivals wait at until all have come.
class Meeting {
 public:
  explicit Meeting(std::size_t expected) : expected_(expected) {}
  void arriveAndWait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return arrived_ >= expected_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t arrived_ = 0;
  const std::size_t expected_;
};

// Each worker starts the first item in making order within reach of the
// calling thread. The first two items in making order meet before either
// finishes, so both must be the first two started; far items wait for the
// calling thread without stalling the near ones.
TEST(OrderedWork, WorkersFollowTheMakingOrderWithinReach) {
  struct Case {
    std::size_t count;
    std::vector<std::size_t> makingOrder;
  };
  const Case cases[] = {
      {4, {2, 0, 3, 1}},
      // Reach is four items ahead of the calling thread with two workers:
      // items 6, 5 and 4 wait until item 0 is taken up.
      {7, {3, 2, 6, 5, 4, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items");
    constexpr std::size_t kWorkers = 2;
    Meeting firstTwo(kWorkers);
    std::vector<std::atomic<bool>> started(c.count);
    std::vector<std::size_t> takenUp;
    std::atomic<std::size_t> takenUpCount = 0;
    std::atomic<bool> tooFarAhead = false;
    std::atomic<bool> startedTooSoon = false;
    OrderedWork work(c.count, kWorkers, c.makingOrder);
    work.run(
        [&](std::size_t index, const std::stop_token&) {
          if (index >= takenUpCount + 2 * kWorkers)
            tooFarAhead = true;
          started[index] = true;
          if (index == c.makingOrder[0] || index == c.makingOrder[1]) {
            firstTwo.arriveAndWait();
          } else if (!started[c.makingOrder[0]] || !started[c.makingOrder[1]]) {
            startedTooSoon = true;
          }
        },
        [&](std::size_t index) {
          takenUp.push_back(index);
          ++takenUpCount;
          return true;
        });
    std::vector<std::size_t> inOrder(c.count);
    std::iota(inOrder.begin(), inOrder.end(), std::size_t{0});
    EXPECT_EQ(takenUp, inOrder);
    EXPECT_FALSE(tooFarAhead);
    EXPECT_FALSE(startedTooSoon);
  }
}

// The command line's way on a failure: the failing item stops the items after
// it while the item before it goes on, and taking it up ends the work.
TEST(OrderedWork, StopAfterAnItemStopsOnlyTheItemsAfterIt) {
  for (const std::size_t workers : {1u, 2u, 4u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    constexpr std::size_t kCount = 6;
    constexpr std::size_t kFailing = 1;
    Signal stoppedAfterFailing;
    std::vector<std::atomic<bool>> sawStop(kCount);
    std::vector<std::size_t> takenUp;
    OrderedWork work(kCount, workers);
    work.run(
        [&](std::size_t index, const std::stop_token& stop) {
          if (index == kFailing) {
            work.stopAfter(index);
            stoppedAfterFailing.raise();
          } else if (index < kFailing && workers > 1) {
            stoppedAfterFailing.wait();  // still running when the failure stops the rest
          } else if (index > kFailing) {
            WaitForStop(stop);
          }
          sawStop[index] = stop.stop_requested();
        },
        [&](std::size_t index) {
          takenUp.push_back(index);
          return index != kFailing;
        });
    EXPECT_EQ(takenUp, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(sawStop[0] || sawStop[1]);
  }
}

// Taking an item up that ends the work stops the items being made after it.
TEST(OrderedWork, EndingTheWorkStopsTheItemsStillBeingMade) {
  for (const std::size_t workers : {1u, 3u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    std::vector<std::size_t> takenUp;
    OrderedWork work(8, workers);
    work.run(
        [&](std::size_t index, const std::stop_token& stop) {
          if (index > 2)
            WaitForStop(stop);
        },
        [&](std::size_t index) {
          takenUp.push_back(index);
          return index < 2;
        });
    EXPECT_EQ(takenUp, (std::vector<std::size_t>{0, 1, 2}));
  }
}

TEST(OrderedWork, TheFirstExceptionStopsEverythingAndLeavesRun) {
  enum class Where { Make, TakeUp };
  for (const Where where : {Where::Make, Where::TakeUp}) {
    for (const std::size_t workers : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, throwing in " +
                   (where == Where::Make ? "make" : "take up"));
      constexpr std::size_t kThrowing = 2;
      std::vector<std::size_t> takenUp;
      OrderedWork work(6, workers);
      const auto run = [&] {
        work.run(
            [&](std::size_t index, const std::stop_token& stop) {
              if (where == Where::Make && index == kThrowing)
                throw std::runtime_error("item failed");
              if (index > kThrowing)
                WaitForStop(stop);
            },
            [&](std::size_t index) {
              if (where == Where::TakeUp && index == kThrowing)
                throw std::runtime_error("item failed");
              takenUp.push_back(index);
              return true;
            });
      };
      EXPECT_THROW(run(), std::runtime_error);
      // Whatever was taken up came in order and stopped short of the failure.
      ASSERT_LE(takenUp.size(), kThrowing);
      for (std::size_t i = 0; i < takenUp.size(); ++i)
        EXPECT_EQ(takenUp[i], i);
    }
  }
}

}  // namespace
}  // namespace tavistry
