// The gray picture's row map: every level through lcms once, then lookups.
#include "imaging/colour/GrayToneTable.h"

#include <cstddef>

namespace tavistry {

GrayToneTable::GrayToneTable(cmsHTRANSFORM transform) {
  std::array<std::uint8_t, 256> levels{};
  for (std::size_t level = 0; level < levels.size(); ++level)
    levels[level] = static_cast<std::uint8_t>(level);
  std::array<std::uint8_t, 256 * 3> colours{};
  // One call converts all 256 levels, and lcms writes three bytes per level in blue, green, red
  // order, so level n's colour starts at colours[n * 3].
  cmsDoTransform(transform, levels.data(), colours.data(), 256);
  for (std::size_t level = 0; level < table_.size(); ++level) {
    const std::uint8_t* bgr = &colours[level * 3];
    // Reorders lcms's blue-first bytes into Rgb, as the BMP colour table does.
    table_[level] = Rgb{bgr[2], bgr[1], bgr[0]};
  }
}

void GrayToneTable::convertRow(const std::uint8_t* source, std::uint8_t* target,
                               std::int32_t count) const noexcept {
  // All three samples are read before any is written, so the conversion also works in place, with
  // target equal to source.
  for (std::int32_t x = 0; x < count; ++x, source += 3, target += 3) {
    const std::uint8_t blue = source[0];
    const std::uint8_t green = source[1];
    const std::uint8_t red = source[2];
    target[0] = table_[blue].blue;
    target[1] = table_[green].green;
    target[2] = table_[red].red;
  }
}

}  // namespace tavistry
