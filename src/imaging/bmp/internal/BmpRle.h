// The run-length encoded pixel data of 4- and 8-bit BMP files, row by row: one
// walk over the data finds where its pen enters each row, so that any row can
// then be painted on its own, top-down or bottom-up files alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap/Rgb.h"

namespace tavistry {

enum class BmpRleKind { Rle4, Rle8 };

class BmpRleRows {
 public:
  // data must outlive this object. `palette` holds 256 entries; indices past
  // the file's own table map to black.
  BmpRleRows(std::span<const std::uint8_t> data, BmpRleKind kind,
             const std::array<Rgb, 256>& palette, std::int32_t width, std::int32_t height);

  // Paints stream row streamRow (row 0 is the first the data paints: the
  // bottom row of a bottom-up file) into row, width pixels of blue, green,
  // red that start as zero. Pixels beyond the right edge are dropped, pixels
  // the data never reaches stay as they are, and painting stops quietly where
  // the data ends.
  void paintRow(std::int32_t streamRow, std::uint8_t* row) const;

  // True when the data runs out before its end-of-picture escape, inside the
  // picture's rows.
  bool dataEndsEarly() const noexcept { return dataEndsEarly_; }

  // Where the pen stands: the next op's offset in the data, the column (64-bit,
  // as runs and deltas can push it far past the edge) and the stream row.
  struct Pen {
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t row = 0;
  };

 private:
  std::span<const std::uint8_t> data_;
  BmpRleKind kind_;
  const std::array<Rgb, 256>& palette_;
  std::int32_t width_;
  std::vector<Pen> entries_;  // the pen as it enters each row it enters, by row
  bool dataEndsEarly_ = false;
};

}  // namespace tavistry
