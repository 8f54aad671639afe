// Row batches: one buffer, row pointers into it.
#include "imaging/format/RowBatch.h"

#include <algorithm>

namespace tavistry {

// The vector zero-fills the rows, and each row's pointer stays valid because bytes_ is never
// resized.
RowBatch::RowBatch(std::size_t rowBytes) : bytes_(kRows * rowBytes), rows_(kRows) {
  for (std::size_t i = 0; i < kRows; ++i)
    rows_[i] = bytes_.data() + i * rowBytes;
}

void RowBatch::sendTo(RowSink& sink, std::size_t count) const {
  // count must not exceed kRows, since the span reads only that many of rows_.
  sink.takeRows(std::span<const std::uint8_t* const>(rows_.data(), count));
}

void SendZeroRows(RowSink& sink, std::int64_t count, std::size_t rowBytes) {
  const RowBatch zeros(rowBytes);
  while (count > 0) {
    // For example, 20 rows go out as batches of 8, 8 and 4; a count of zero or less sends nothing.
    const auto now = static_cast<std::size_t>(std::min<std::int64_t>(count, RowBatch::kRows));
    zeros.sendTo(sink, now);
    count -= static_cast<std::int64_t>(now);
  }
}

}  // namespace tavistry
