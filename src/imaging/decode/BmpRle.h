// Expanding the run-length encoded pixel data of 4- and 8-bit BMP files into a
// 24-bit Bitmap through the file's colour table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

enum class BmpRleKind { Rle4, Rle8 };

// Paints `data` into `picture` (24 bits, already sized and zero-filled).
// Stream row 0 is the picture's bottom row unless `topDown`. Pixels beyond the
// picture's edges are dropped, pixels the data never reaches stay as they are,
// and the expansion stops quietly where the data ends. `palette` holds 256
// entries; indices past the file's own table map to black.
void ExpandBmpRle(std::span<const std::uint8_t> data, BmpRleKind kind,
                  const std::array<Rgb, 256>& palette, bool topDown, Bitmap& picture);

}  // namespace tavistry
