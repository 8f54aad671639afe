// Levels are looked up in a table of 256 (a byte a pixel) or read through
// the packed index (1 and 4 bits); widening goes back to front so that no
// level is overwritten before it is read.
#include "imaging/bitmap/GrayLevelRows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "imaging/bitmap/PixelBits.h"

namespace tavistry {
namespace {

bool IsGray(Rgb colour) noexcept {
  return colour.red == colour.green && colour.green == colour.blue;
}

bool EachIndexIsItsLevel(const GrayLevels& levels) noexcept {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] != static_cast<std::uint8_t>(i))
      return false;
  }
  return true;
}

}  // namespace

std::optional<GrayLevels> GrayLevelsOf(PixelFormat format, const std::vector<Rgb>& colourTable) {
  if (!IsIndexed(format))
    return std::nullopt;
  GrayLevels levels{};
  // Only the first 256 entries are read; indices with no table entry keep the zero from the
  // value-initialised array, so an empty table yields all-black levels.
  const std::size_t used = std::min(colourTable.size(), levels.size());
  for (std::size_t i = 0; i < used; ++i) {
    if (!IsGray(colourTable[i]))
      return std::nullopt;
    // Any channel would do, since IsGray has just found all three equal.
    levels[i] = colourTable[i].red;
  }
  return levels;
}

GrayLevelRowConverter::GrayLevelRowConverter(PixelFormat format, const GrayLevels& levels)
    : format_(format),
      levels_(levels),
      rowsAreLevels_(format == PixelFormat::Indexed8 && EachIndexIsItsLevel(levels)) {}

void GrayLevelRowConverter::convert(const std::uint8_t* source, std::uint8_t* destination,
                                    std::int32_t width) const {
  const auto count = static_cast<std::size_t>(width);
  if (rowsAreLevels_) {
    std::memcpy(destination, source, count);
  } else if (format_ == PixelFormat::Indexed8) {
    for (std::size_t x = 0; x < count; ++x)
      destination[x] = levels_[source[x]];
  } else {
    for (std::int32_t x = 0; x < width; ++x) {
      // For Indexed1 and Indexed4 the index is 0 to 1 or 0 to 15, so it always lies within the 256
      // levels.
      destination[static_cast<std::size_t>(x)] = levels_[pixel_bits::IndexAt(source, x, format_)];
    }
  }
}

void WidenGrayRowToBgr24(std::uint8_t* row, std::int32_t width) noexcept {
  // The countdown tests x before decrementing it, so the loop stops at 0 without wrapping. Going
  // front to back would clobber levels: with width 2, pixel 0 writes bytes 0 to 2 and overwrites
  // level 1 at byte 1 before it is read, whereas going backwards pixel 1 reads byte 1 first and
  // then writes bytes 3 to 5.
  for (auto x = static_cast<std::size_t>(width); x-- > 0;) {
    const std::uint8_t level = row[x];
    row[3 * x] = level;
    row[3 * x + 1] = level;
    row[3 * x + 2] = level;
  }
}

}  // namespace tavistry
