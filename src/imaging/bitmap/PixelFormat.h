// The layouts a Bitmap's pixels can have. 24 bits (blue, green, red) is the
// working form of all resampling; the others exist only between a decoder and
// the first conversion.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavistry {

enum class PixelFormat : std::uint8_t {
  Indexed1 = 1,   // colour-table index, 8 pixels a byte, leftmost pixel in the high bit
  Indexed4 = 4,   // colour-table index, 2 pixels a byte, leftmost pixel in the high nibble
  Indexed8 = 8,   // colour-table index
  Masked16 = 16,  // little-endian 16-bit word, channels picked by the channel masks
  Bgr24 = 24,     // blue, green, red
  Masked32 = 32,  // little-endian 32-bit word, channels picked by the channel masks
};

constexpr int BitsPerPixel(PixelFormat format) {
  return static_cast<int>(format);
}

// The bytes the pixels of one row take, without any padding.
constexpr std::size_t RowPixelBytes(std::int32_t width, PixelFormat format) {
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * BitsPerPixel(format);
  return static_cast<std::size_t>((bits + 7) / 8);
}

constexpr bool IsIndexed(PixelFormat format) {
  return format == PixelFormat::Indexed1 || format == PixelFormat::Indexed4 ||
         format == PixelFormat::Indexed8;
}

// Which bits of a 16- or 32-bit pixel hold each channel.
struct ChannelMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;

  friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// 5-5-5 for 16 bits and 8-8-8 for 32 bits, as BMP files without bit fields use.
constexpr ChannelMasks DefaultChannelMasks(PixelFormat format) {
  if (format == PixelFormat::Masked16)
    return {0x7C00, 0x03E0, 0x001F};
  if (format == PixelFormat::Masked32)
    return {0x00FF0000, 0x0000FF00, 0x000000FF};
  return {};
}

}  // namespace tavistry
