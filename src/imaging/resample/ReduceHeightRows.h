// The row arithmetic of the height pass of the area-average reduction: one
// sum per column and channel, started from a row, added to with weights, and
// turned into an output row. ReduceHeight runs it over a whole bitmap, the
// streamed reduction as rows arrive; both give the same sums in the same type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/resample/AreaReduce.h"
#include "imaging/resample/StretchFixedPoint.h"

namespace tavistry::stretch {

// sums = weight · row, for every byte of the row (one column and channel each).
template <typename Sum>
void StartRows(Sum* sums, const std::uint8_t* row, Sum weight, std::size_t bytes) {
  for (std::size_t b = 0; b < bytes; ++b)
    sums[b] = weight * row[b];
}

template <typename Sum>
void AddRow(Sum* sums, const std::uint8_t* row, Sum weight, std::size_t bytes) {
  for (std::size_t b = 0; b < bytes; ++b)
    sums[b] += weight * row[b];
}

template <typename Sum>
void AddWholeRow(Sum* sums, const std::uint8_t* row, std::size_t bytes) {
  for (std::size_t b = 0; b < bytes; ++b)
    sums[b] += Sum{row[b]} << kFixedShift;
}

template <typename Sum>
void StoreRowMeans(Sum* sums, Sum half, std::uint8_t* out, std::size_t bytes,
                   const SpanQuotient<Sum>& quotient) {
  for (std::size_t b = 0; b < bytes; ++b)
    out[b] = quotient(sums[b] + half);
}

}  // namespace tavistry::stretch
