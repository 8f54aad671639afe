// A gray picture's conversion as a table of its 256 levels: a gray profile
// maps each level to one sRGB colour, so the table is the whole conversion,
// built once with lcms and then looked up per sample.
#pragma once

#include <array>
#include <cstdint>

#include "imaging/bitmap/Rgb.h"
#include "imaging/colour/LcmsHandles.h"
#include "imaging/colour/RowColourMap.h"

namespace tavistry {

class GrayToneTable final : public RowColourMap {
 public:
  // The table of transform, an lcms transform from 8-bit gray to 8-bit BGR.
  explicit GrayToneTable(cmsHTRANSFORM transform);

  // Looks each sample up on its own: blue through the table's blue, green
  // through its green, red through its red. A gray picture's pixels have
  // equal samples, so each becomes exactly lcms's colour for its level,
  // whichever sample a format would have read.
  void convertRow(const std::uint8_t* source, std::uint8_t* target,
                  std::int32_t count) const noexcept override;

 private:
  std::array<Rgb, 256> table_{};
};

}  // namespace tavistry
