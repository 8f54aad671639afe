// One colour of 8 bits per channel: a colour-table entry, a transparency key,
// or a pixel of the 24-bit working form read out as a value.
#pragma once

#include <cstdint>

namespace tavistry {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

}  // namespace tavistry
