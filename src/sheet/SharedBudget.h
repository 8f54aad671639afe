// Memory shared by the decodes that run at once: each reserves what it may
// set aside before it starts and gives it back when it ends, so that together
// they stay within what one decode alone could have, and a decode too large to
// run beside the others waits until they are done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tavistry {

class SharedBudget {
 public:
  // Bytes held for one decode, given back when it is destroyed.
  class Reservation {
   public:
    Reservation(Reservation&& other) noexcept;
    Reservation& operator=(Reservation&&) = delete;
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation();

    std::uint64_t bytes() const noexcept { return bytes_; }

   private:
    friend class SharedBudget;
    Reservation(SharedBudget& budget, std::uint64_t bytes) : budget_(&budget), bytes_(bytes) {}

    SharedBudget* budget_;
    std::uint64_t bytes_;
  };

  // A budget of total bytes, none of them reserved.
  explicit SharedBudget(std::uint64_t total) : total_(total) {}
  SharedBudget(const SharedBudget&) = delete;
  SharedBudget& operator=(const SharedBudget&) = delete;

  std::uint64_t total() const noexcept { return total_; }

  // Waits until bytes fit beside the reservations held now, or until no other
  // reservation is held at all, and reserves them. The second way out keeps a
  // request larger than the whole budget from waiting forever: it runs alone,
  // and the decode's own limit decides whether it can. Returns nothing, having
  // reserved nothing, when stop is requested before then. The budget must
  // outlive the reservation.
  std::optional<Reservation> reserve(std::uint64_t bytes, const std::stop_token& stop = {});

  // How many reserve calls are waiting now, for tests that must know that one
  // has started waiting.
  std::size_t waiting() const;

 private:
  void release(std::uint64_t bytes) noexcept;
  bool fits(std::uint64_t bytes) const noexcept;

  const std::uint64_t total_;
  mutable std::mutex mutex_;
  std::condition_variable_any released_;
  std::uint64_t reserved_ = 0;
  std::size_t holders_ = 0;
  std::size_t waiting_ = 0;
};

}  // namespace tavistry
