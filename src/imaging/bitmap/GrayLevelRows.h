// Gray pictures one byte a pixel: the rows of an indexed format whose colour
// table holds only grays, taken as one gray level a pixel, the form the
// streamed reduction keeps them in (a third of the work of 24 bits); and a
// row of levels widened to 24 bits in place, once it has been reduced.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/bitmap/PixelFormat.h"
#include "imaging/bitmap/Rgb.h"

namespace tavistry {

// The gray level of every index, as Bgr24RowConverter's colours give it.
using GrayLevels = std::array<std::uint8_t, 256>;

// The levels of an indexed format's colour table when every colour in it is a
// gray (entries past its end read as black, a gray too); nothing when any
// colour is not, or the format is not indexed.
std::optional<GrayLevels> GrayLevelsOf(PixelFormat format, const std::vector<Rgb>& colourTable);

class GrayLevelRowConverter {
 public:
  // Rows of an indexed format whose table gave levels (GrayLevelsOf).
  GrayLevelRowConverter(PixelFormat format, const GrayLevels& levels);

  // Whether every row already is its own levels: a byte a pixel and each
  // index its own level (8-bit gray files, gray with alpha over white).
  bool rowsAreLevels() const noexcept { return rowsAreLevels_; }

  // Writes width levels to destination from the row at source.
  void convert(const std::uint8_t* source, std::uint8_t* destination, std::int32_t width) const;

 private:
  PixelFormat format_;
  GrayLevels levels_;
  bool rowsAreLevels_;
};

// Widens the width levels at the start of row to blue, green, red (three
// equal bytes each) in place; row has room for width 24-bit pixels.
void WidenGrayRowToBgr24(std::uint8_t* row, std::int32_t width) noexcept;

}  // namespace tavistry
