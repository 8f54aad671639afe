// A pixel with an alpha channel blended over the white of the sheet, on 8-bit
// samples, as every decoder whose format carries alpha hands its rows on: one
// sample, and a row of interleaved pixels whose alpha sample comes last.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavistry {

// Colour sample c at opacity a over white, rounded to nearest:
// (c * a + 255 * (255 - a) + 127) / 255. The sum never exceeds 65152, and for
// every such x, (x + 1 + (x >> 8)) >> 8 equals x / 255 without a division, so
// everything stays in 16-bit lanes when a loop of these is vectorised.
constexpr std::uint8_t AlphaOverWhite(std::uint8_t c, std::uint8_t a) {
  const unsigned sum = unsigned{c} * a + 255u * (255u - a) + 127u;
  return static_cast<std::uint8_t>((sum + 1u + (sum >> 8)) >> 8);
}

// Blends count pixels of colourChannels colour samples followed by one alpha
// sample (1 for gray and alpha, 3 for RGBA or BGRA; 1 to 4) over white and
// writes their colour samples, packed and in the same order, to target.
// target may be source itself: the row shrinks as it is written.
void AlphaOverWhiteRow(const std::uint8_t* source, std::uint8_t* target, std::size_t count,
                       int colourChannels);

}  // namespace tavistry
