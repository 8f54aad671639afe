// Exact integer division by a divisor fixed for a whole pass, done as one
// multiplication and one shift so that loops over many quotients vectorise.
#pragma once

#include <bit>
#include <cstdint>

namespace tavistry::stretch {

// floor(n / d) for every n below 2^31, by the round-up method of Granlund and
// Montgomery: with l = ceil(log2 d), shift = 31 + l and magic = ceil(2^shift / d),
// the error term magic·d − 2^shift is below d ≤ 2^l, which keeps n·magic / 2^shift
// less than 1/d above n / d and so inside the same integer. magic stays below
// 2^32, so n·magic fits in 63 bits.
class ExactDivider {
 public:
  static constexpr int kNumeratorBits = 31;

  // divisor must be at least 1 and below 2^31.
  explicit constexpr ExactDivider(std::uint32_t divisor)
      : shift_(kNumeratorBits + CeilLog2(divisor)),
        magic_(((std::uint64_t{1} << shift_) + divisor - 1) / divisor) {}

  // floor(numerator / divisor); numerator must be below 2^31.
  constexpr std::uint32_t operator()(std::uint32_t numerator) const {
    return static_cast<std::uint32_t>((std::uint64_t{numerator} * magic_) >> shift_);
  }

  constexpr std::uint64_t magic() const { return magic_; }
  constexpr int shift() const { return shift_; }

 private:
  static constexpr int CeilLog2(std::uint32_t value) {
    return value <= 1 ? 0 : std::bit_width(value - 1);
  }

  int shift_;
  std::uint64_t magic_;
};

}  // namespace tavistry::stretch
