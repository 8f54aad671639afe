// The one operation a colour conversion is made of: a row of 24-bit pixels
// (blue, green, red) mapped to sRGB. ColourConversion builds every bitmap
// format and the transparency key on top of it.
#pragma once

#include <cstdint>

namespace tavistry {

class RowColourMap {
 public:
  virtual ~RowColourMap() = default;

  // Writes count converted pixels to target; target may be source. Safe to
  // call from several threads at once.
  virtual void convertRow(const std::uint8_t* source, std::uint8_t* target,
                          std::int32_t count) const noexcept = 0;
};

}  // namespace tavistry
