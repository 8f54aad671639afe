// The width pass of the area-average reduction for one pair of widths, ready
// to take 24-bit rows (or gray rows of one byte a pixel) one at a time or
// eight at a time: ReduceWidth runs it over a whole bitmap, the streamed
// reduction over rows as they arrive.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>

namespace tavistry::stretch {

// The bytes each pixel has in a working row: blue, green and red, or one gray
// level. Every channel is reduced alone with the same arithmetic, so a gray
// level reduced once gives what each of three equal channels would give.
enum class WorkingChannels : int { Gray = 1, Bgr = 3 };

class WidthReduction {
 public:
  static constexpr int kBlockRows = 8;

  // Takes its span table and scratch from workMemory (std::bad_alloc when it
  // cannot), the block scratch only when withBlocks; they serve rows of
  // either kind of working channels. 1 <= destinationWidth < sourceWidth.
  WidthReduction(std::int32_t sourceWidth, std::int32_t destinationWidth, bool withBlocks,
                 std::pmr::memory_resource& workMemory);
  ~WidthReduction();
  WidthReduction(const WidthReduction&) = delete;
  WidthReduction& operator=(const WidthReduction&) = delete;

  // Whether reduceBlock may be used: blocks were asked for and the sums fit
  // in 32 bits (beyond that limit rows go one at a time).
  bool takesBlocks() const noexcept;

  // One row of sourceWidth pixels (blue, green, red, or gray) into destinationWidth.
  void reduceRow(const std::uint8_t* source, std::uint8_t* destination,
                 WorkingChannels channels = WorkingChannels::Bgr);

  // Eight rows at once, the same bits as eight reduceRow calls; only when
  // takesBlocks().
  void reduceBlock(const std::uint8_t* const* sources, std::uint8_t* const* destinations,
                   WorkingChannels channels = WorkingChannels::Bgr);

 private:
  class Sums;
  template <typename Sum>
  class SumsOf;
  std::unique_ptr<Sums> sums_;
};

}  // namespace tavistry::stretch
