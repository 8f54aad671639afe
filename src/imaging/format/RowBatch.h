// A few rows of scratch that a decoder fills and then hands to a RowSink in
// one call, and the zero rows that stand for data that is missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap/RowSink.h"

namespace tavistry {

class RowBatch {
 public:
  // Eight rows: one block of the streamed reduction's width pass.
  static constexpr std::size_t kRows = 8;

  // kRows rows of rowBytes bytes each, all zero.
  explicit RowBatch(std::size_t rowBytes);

  std::uint8_t* row(std::size_t index) { return rows_[index]; }
  // The row pointers in the form libjpeg and libpng fill them through.
  std::uint8_t** pointers() { return rows_.data(); }

  // Hands the first count rows to sink.
  void sendTo(RowSink& sink, std::size_t count) const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t*> rows_;
};

// Hands count rows of rowBytes zero bytes to sink.
void SendZeroRows(RowSink& sink, std::int64_t count, std::size_t rowBytes);

}  // namespace tavistry
