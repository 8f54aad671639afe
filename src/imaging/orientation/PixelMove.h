// Moving one stored pixel from one row to a place in another, for a pixel
// format known when the code is compiled: whole bytes for 8 bits and more,
// single bits or nibbles of a packed colour-table row otherwise.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "imaging/bitmap/PixelFormat.h"

namespace tavistry::pixel_move {

// Copies pixel x of the row from to pixel toX of the row to. Packed formats
// keep the other pixels of the target byte.
template <int Bits>
inline void MovePixel(const std::uint8_t* from, std::int32_t x, std::uint8_t* to,
                      std::int32_t toX) noexcept {
  if constexpr (Bits == 1) {
    const int bit = (from[x >> 3] >> (7 - (x & 7))) & 0x1;
    const int shift = 7 - (toX & 7);
    std::uint8_t& target = to[toX >> 3];
    target = static_cast<std::uint8_t>((target & ~(0x1 << shift)) | (bit << shift));
  } else if constexpr (Bits == 4) {
    const int nibble = (from[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    const int shift = (toX & 1) ? 0 : 4;
    std::uint8_t& target = to[toX >> 1];
    target = static_cast<std::uint8_t>((target & ~(0xF << shift)) | (nibble << shift));
  } else {
    constexpr std::size_t kBytes = Bits / 8;
    std::memcpy(to + static_cast<std::size_t>(toX) * kBytes,
                from + static_cast<std::size_t>(x) * kBytes, kBytes);
  }
}

// Writes the width pixels of the row from into the row to from right to left.
template <int Bits>
inline void MirrorRow(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept {
  for (std::int32_t x = 0; x < width; ++x)
    MovePixel<Bits>(from, x, to, width - 1 - x);
}

// Calls action with the pixel width of format as a compile-time constant
// (std::integral_constant<int, bits>).
template <typename Action>
inline void WithPixelBits(PixelFormat format, Action&& action) {
  switch (format) {
    case PixelFormat::Indexed1:
      return action(std::integral_constant<int, 1>{});
    case PixelFormat::Indexed4:
      return action(std::integral_constant<int, 4>{});
    case PixelFormat::Indexed8:
      return action(std::integral_constant<int, 8>{});
    case PixelFormat::Masked16:
      return action(std::integral_constant<int, 16>{});
    case PixelFormat::Bgr24:
      return action(std::integral_constant<int, 24>{});
    case PixelFormat::Masked32:
      return action(std::integral_constant<int, 32>{});
  }
}

}  // namespace tavistry::pixel_move
