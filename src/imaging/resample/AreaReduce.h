// Span arithmetic of the area-average reduction, shared by ReduceWidth and
// ReduceHeight: where each output pixel's span of source pixels starts and
// ends in 16.16 fixed point, and the divisor that turns a span's weighted sum
// into a mean.
#pragma once

#include <cstdint>

#include "imaging/resample/ExactDivider.h"

namespace tavistry::stretch {

// Boundary k of a reduction from S to D pixels, x(k) = k·S / D: the source
// pixel it lies in and the part of that pixel before it, in 1/65536.
struct SpanBoundary {
  std::int32_t index = 0;
  std::int32_t fraction = 0;  // 0 … 65535

  friend bool operator==(const SpanBoundary&, const SpanBoundary&) = default;
};

// k·S is an exact integer and is divided in extended precision (x86's 80-bit
// long double); index is its truncation and fraction the truncated fractional
// part times 65536. 0 ≤ k ≤ D, 1 ≤ D < S.
SpanBoundary ReduceBoundary(std::int32_t k, std::int32_t sourceSize, std::int32_t destinationSize);

// The span length in fixed point, S·65536 / D rounded half up (scale), and the
// rounding term added to a sum before dividing by it (half = (scale + 1) / 2).
struct ReduceDivisor {
  std::int64_t scale = 0;
  std::int64_t half = 0;
};
ReduceDivisor ReduceDivisorFor(std::int32_t sourceSize, std::int32_t destinationSize);

// True while 32-bit sums cannot overflow for any picture content: S·65536 must
// fit (S ≤ 32767) and a span may hold at most 128 source pixels (S ≤ 128·D),
// since 129 pixels of 255 at full weight already exceed 2^31.
bool ReduceFitsIn32Bits(std::int32_t sourceSize, std::int32_t destinationSize);

// The mean of a span from its weighted sum (rounding term included): sums are
// 32-bit inside the limits of ReduceFitsIn32Bits and 64-bit beyond them, and
// the quotient is taken by multiplication in the first case and by plain
// division in the second.
template <typename Sum>
struct SpanQuotient;

template <>
struct SpanQuotient<std::int32_t> {
  explicit SpanQuotient(std::int64_t scale) : divide(static_cast<std::uint32_t>(scale)) {}
  std::uint8_t operator()(std::int32_t numerator) const {
    return static_cast<std::uint8_t>(divide(static_cast<std::uint32_t>(numerator)));
  }
  ExactDivider divide;
};

template <>
struct SpanQuotient<std::int64_t> {
  explicit SpanQuotient(std::int64_t divisor) : scale(divisor) {}
  std::uint8_t operator()(std::int64_t numerator) const {
    return static_cast<std::uint8_t>(numerator / scale);
  }
  std::int64_t scale;
};

}  // namespace tavistry::stretch
