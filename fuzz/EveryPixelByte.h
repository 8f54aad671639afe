// Reading every pixel a decoder produced, so that pixels it never wrote show:
// under AddressSanitizer a pixel buffer shorter than the bitmap's rows is an
// overflow, and under valgrind's memcheck (scripts/fuzz replays the targets
// there) a branch on a byte nobody wrote is reported.
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry::fuzz {

// Hashes the pixel bits of every row (not the padding after them) and
// branches once on the hash. The hash multiplies, and memcheck counts a
// product with one unwritten bit in it as wholly unwritten, so the one branch
// reports any unwritten pixel however many written ones surround it.
inline void ReadEveryPixelByte(const Bitmap& bitmap) {
  constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325;
  constexpr std::uint64_t kFnvPrime = 0x100000001B3;
  const std::size_t rowBits =
      static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.bitsPerPixel());
  const std::size_t wholeBytes = rowBits / 8;
  // At 1 and 4 bits a pixel a row may end inside a byte, in its high bits.
  const unsigned tailBits = rowBits % 8;
  const auto tailMask = static_cast<std::uint8_t>(0xFF00u >> tailBits);
  std::uint64_t hash = kFnvOffsetBasis;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* row = bitmap.row(y);
    for (std::size_t x = 0; x < wholeBytes; ++x)
      hash = (hash ^ row[x]) * kFnvPrime;
    if (tailBits != 0)
      hash = (hash ^ (row[wholeBytes] & tailMask)) * kFnvPrime;
  }
  // A store the compiler must keep, behind the branch that memcheck checks.
  static volatile std::uint64_t zeroHashes = 0;
  if (hash == 0)
    zeroHashes = zeroHashes + 1;
}

}  // namespace tavistry::fuzz
