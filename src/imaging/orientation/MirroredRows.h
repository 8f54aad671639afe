// Rows on their way to a consumer, each reversed left to right as it passes:
// a picture stored mirrored reaches the consumer upright while it streams.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap/RowSink.h"

namespace tavistry {

class MirroredRows final : public RowSink {
 public:
  // Hands the mirrored rows on to next, which must outlive this.
  explicit MirroredRows(RowSink& next) : next_(next) {}

  // Announces the same format to next.
  void begin(const RowFormat& format) override;
  // Hands the rows on mirrored, a few at a time; throws what next throws.
  void takeRows(std::span<const std::uint8_t* const> rows) override;

 private:
  RowSink& next_;
  RowFormat format_;
  std::vector<std::uint8_t> scratch_;  // kBatchRows mirrored rows
  std::vector<std::uint8_t*> scratchRows_;
};

}  // namespace tavistry
