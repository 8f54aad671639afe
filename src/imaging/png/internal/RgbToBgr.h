// libpng's rows of red, green and blue turned, in place, into the blue, green
// and red every 24-bit row here holds: sixteen pixels a step where SSE2 is there,
// a fraction of what libpng's own byte-by-byte swap costs.
#pragma once

#include <cstdint>

namespace tavistry {

// Swaps the first and third byte of each of the width 3-byte pixels of row.
void RgbToBgr(std::uint8_t* row, std::int32_t width) noexcept;

}  // namespace tavistry
