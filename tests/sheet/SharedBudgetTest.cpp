// The memory the decodes in flight share: what fits beside the reservations
// held is granted at once, what does not waits for a release (one larger than
// the whole budget waits until it is alone), a stop ends the wait; and what a
// decode reserves, capped by its file's own budget.
#include "sheet/SharedBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "sheet/DecodeReservation.h"

namespace tavistry {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// reserve(bytes) on a thread of its own, started and seen waiting.
class WaitingReservation {
 public:
  WaitingReservation(SharedBudget& budget, std::uint64_t bytes, std::stop_token stop = {})
      : thread_([&budget, bytes, stop, this] {
          granted_ = budget.reserve(bytes, stop).has_value();
          returned_ = true;
        }) {
    while (budget.waiting() == 0 && !returned_)
      std::this_thread::yield();
  }
  ~WaitingReservation() {
    if (thread_.joinable())
      thread_.join();
  }

  // Counted as waiting only inside the wait, and nothing released meanwhile:
  // whether it has returned, which it cannot have done while it waits.
  bool returned() const { return returned_; }

  // Waits for the call to return; whether it was granted.
  bool granted() {
    thread_.join();
    return granted_;
  }

 private:
  std::atomic<bool> granted_ = false;
  std::atomic<bool> returned_ = false;
  std::thread thread_;
};

TEST(SharedBudget, WhatFitsBesideTheHeldReservationsIsGrantedAtOnce) {
  SharedBudget budget(100);
  {
    const auto first = budget.reserve(60);
    const auto second = budget.reserve(40);  // exactly the rest
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->bytes() + second->bytes(), 100u);
  }
  // Alone, a request larger than the whole budget runs: nothing could free more.
  EXPECT_TRUE(budget.reserve(1000).has_value());
  EXPECT_TRUE(budget.reserve(100).has_value());  // everything came back
}

TEST(SharedBudget, WhatDoesNotFitWaitsForTheOthersToFinish) {
  const struct {
    std::uint64_t held;
    std::uint64_t asked;
  } cases[] = {{70, 31}, {70, 100}, {1, 1000}, {1000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.asked) + " asked");
    SharedBudget budget(100);
    std::optional<SharedBudget::Reservation> held = budget.reserve(c.held);
    WaitingReservation waiting(budget, c.asked);
    EXPECT_FALSE(waiting.returned());
    held.reset();
    EXPECT_TRUE(waiting.granted());
  }
}

TEST(SharedBudget, StopEndsTheWaitWithNothingReserved) {
  SharedBudget budget(100);
  const auto held = budget.reserve(70);
  std::stop_source stop;
  WaitingReservation waiting(budget, 50, stop.get_token());
  stop.request_stop();
  EXPECT_FALSE(waiting.granted());
  EXPECT_TRUE(budget.reserve(30).has_value());  // the stopped call took nothing
}

TEST(DecodeReservation, FileAndSixteenBytesPerPixelWithinTheFilesBudget) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  constexpr std::int32_t kLongest = std::numeric_limits<std::int32_t>::max();
  const struct {
    const char* what;
    std::uint64_t fileBytes;
    std::int32_t width, height;
    std::uint64_t available;
    std::uint64_t reserved;
  } cases[] = {
      {"camera photograph", 12 * kMiB, 6000, 4000, 16384 * kMiB, 12 * kMiB + 384'000'000},
      {"less available than it needs", 12 * kMiB, 6000, 4000, 100 * kMiB, 100 * kMiB},
      {"tiny file claiming a huge picture", 1000, 40000, 40000, kMost, 64 * kMiB},
      {"empty file", 0, 0, 0, kMost, 0},
      {"sides below zero", 500, -3, 7, kMost, 500},
      {"sums that would wrap", kMost, kLongest, kLongest, kMost, kMost},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeReservation(c.fileBytes, c.width, c.height, c.available), c.reserved) << c.what;
  }
}

}  // namespace
}  // namespace tavistry
