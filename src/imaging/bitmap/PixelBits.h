// Reading the bits of one stored pixel: a colour-table index in a packed row,
// a little-endian 16- or 32-bit word, one channel of such a word picked by its
// mask. Shared by Bitmap::colourAt and the row conversion to 24 bits.
#pragma once

#include <bit>
#include <cstdint>

#include "imaging/bitmap/PixelFormat.h"

namespace tavistry::pixel_bits {

inline std::uint32_t ReadLittleEndian(const std::uint8_t* bytes, int count) noexcept {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | bytes[i];
  return value;
}

// The colour-table index of pixel x in a row of an indexed format.
inline std::uint32_t IndexAt(const std::uint8_t* row, std::int32_t x, PixelFormat format) noexcept {
  switch (format) {
    case PixelFormat::Indexed1:
      return (row[x >> 3] >> (7 - (x & 7))) & 0x1;
    case PixelFormat::Indexed4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    default:
      return row[x];
  }
}

// One channel of a 16- or 32-bit pixel, described once per conversion so the
// per-pixel work is a mask, a shift and a table-free widening.
struct ChannelReader {
  explicit ChannelReader(std::uint32_t channelMask)
      : mask(channelMask),
        shift(channelMask == 0 ? 0 : std::countr_zero(channelMask)),
        width(channelMask == 0 ? 0 : static_cast<int>(std::bit_width(channelMask >> shift))) {}

  std::uint8_t operator()(std::uint32_t pixel) const noexcept {
    if (width == 0)
      return 0;
    std::uint32_t value = (pixel & mask) >> shift;
    if (width >= 8)
      return static_cast<std::uint8_t>(value >> (width - 8));
    // Repeat the channel's bits from the top until 8 bits are filled, so that
    // the largest value becomes 255 and 0 stays 0 (5 bits abcde -> abcdeabc).
    std::uint32_t widened = 0;
    int filled = 0;
    while (filled < 8) {
      widened = (widened << width) | value;
      filled += width;
    }
    return static_cast<std::uint8_t>(widened >> (filled - 8));
  }

  std::uint32_t mask;
  int shift;
  int width;
};

}  // namespace tavistry::pixel_bits
