// Rows of a picture on the white of the sheet, handed to a sink eight at a
// time at 24 bits: white rows, and rows of BGRA pixels blended over white,
// placed at a column of a row that is white around them (a frame narrower
// than its canvas).
#pragma once

#include <cstdint>
#include <span>

#include "imaging/bitmap/RowSink.h"
#include "imaging/format/RowBatch.h"

namespace tavistry {

class WhiteGroundRows {
 public:
  // Rows of width pixels for sink, which must outlive this.
  WhiteGroundRows(RowSink& sink, std::int32_t width);

  // Announces height rows of 24 bits to the sink, before any is sent.
  void begin(std::int32_t height);

  // Hands count white rows on (none when count is not positive).
  void sendWhite(std::int64_t count);

  // Hands on one row for each of rows, each holding `pixels` BGRA pixels,
  // blended over white (AlphaOverWhiteRow) from column left on; left +
  // pixels must not exceed the width.
  void sendBlended(std::span<const std::uint8_t* const> rows, std::int32_t left,
                   std::int32_t pixels);

 private:
  RowSink& sink_;
  std::int32_t width_;
  RowBatch batch_;
  // The columns of the batch's rows that may hold other than white: after
  // white rows none, after blended rows theirs, at first (rows of zeros) all.
  std::int32_t colouredLeft_ = 0;
  std::int32_t colouredPixels_;
};

}  // namespace tavistry
