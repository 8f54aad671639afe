// The shared budget: one lock over the bytes reserved and the number of
// holders, and a condition that every release signals.
#include "sheet/SharedBudget.h"

namespace tavistry {

SharedBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(other.budget_), bytes_(other.bytes_) {
  // Clearing the source's pointer keeps its destructor from releasing the same bytes a second
  // time.
  other.budget_ = nullptr;
}

SharedBudget::Reservation::~Reservation() {
  if (budget_ != nullptr)
    budget_->release(bytes_);
}

bool SharedBudget::fits(std::uint64_t bytes) const noexcept {
  // Checking bytes against total_ first keeps total_ - bytes from wrapping; e.g. total 100,
  // reserved 60, bytes 50: 60 <= 50 fails, so the caller waits.
  return holders_ == 0 || (bytes <= total_ && reserved_ <= total_ - bytes);
}

std::optional<SharedBudget::Reservation> SharedBudget::reserve(std::uint64_t bytes,
                                                               const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  ++waiting_;
  // Returns false only when stop is requested while fits is still false.
  const bool granted = released_.wait(lock, stop, [&] { return fits(bytes); });
  --waiting_;
  if (!granted)
    return std::nullopt;
  reserved_ += bytes;
  ++holders_;
  return Reservation(*this, bytes);
}

std::size_t SharedBudget::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_;
}

void SharedBudget::release(std::uint64_t bytes) noexcept {
  {
    const std::lock_guard lock(mutex_);
    reserved_ -= bytes;
    --holders_;
  }
  // Every waiter is woken because each checks its own size against the freed bytes.
  released_.notify_all();
}

}  // namespace tavistry
