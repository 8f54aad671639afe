// One row of any pixel format turned into the 24-bit working form, with the
// colours Bitmap::colourAt gives: Bitmap::convertTo24Bits does it for every
// row of a bitmap, the streamed reduction for each row as it arrives.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/bitmap/PixelBits.h"
#include "imaging/bitmap/PixelFormat.h"
#include "imaging/bitmap/Rgb.h"

namespace tavistry {

class Bgr24RowConverter {
 public:
  // Rows of format, with colourTable for the indexed formats (entries past its
  // end read as black) and masks for the 16- and 32-bit ones.
  Bgr24RowConverter(PixelFormat format, const std::vector<Rgb>& colourTable, ChannelMasks masks);

  // Writes width pixels of blue, green, red to destination from the row at source.
  void convert(const std::uint8_t* source, std::uint8_t* destination, std::int32_t width) const;

 private:
  PixelFormat format_;
  std::array<Rgb, 256> palette_{};
  std::array<std::uint32_t, 256> packedBgr_{};  // palette_ as blue, green, red and a zero
  pixel_bits::ChannelReader red_, green_, blue_;
};

}  // namespace tavistry
