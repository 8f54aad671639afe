// Undoing the filter PNG applies to each row before compressing it: the five
// filter types of filter method 0, bit for bit as the format defines them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavistry {

// The filter types a row may start with; any other value is damage.
inline constexpr std::uint8_t kPngLastFilterType = 4;

// Undoes filter type filterType on the bytes bytes of row, in place, given the
// row above as it was after its own unfiltering (zeros above the first row).
// bytesPerPixel is the distance to the byte of the pixel to the left: 1, 2,
// 3, 4, 6 or 8 (1 for samples packed into bytes). False, with row untouched, for a
// filter type above kPngLastFilterType.
bool UnfilterPngRow(std::uint8_t filterType, std::uint8_t* row, const std::uint8_t* above,
                    std::size_t bytes, std::size_t bytesPerPixel);

}  // namespace tavistry
