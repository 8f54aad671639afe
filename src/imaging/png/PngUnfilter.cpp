// Up and the first pixel of the other filters are plain loops the compiler
// vectorises. Sub, Average and Paeth run left to right, since every byte needs
// the restored byte one pixel before it; that pixel is carried in registers
// (the pixel size is a template argument, so the loop over its bytes unrolls)
// rather than read back from the row just written, which would put a store
// and a reload on the path from one byte to the next.
#include "PngUnfilter.h"

#include <array>
#include <cstdlib>

namespace tavistry {
namespace {

enum FilterType : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

void UndoUp(std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
}

// The restored bytes of the pixel to the left, one per byte of a pixel.
template <std::size_t kPixelBytes>
using LeftPixel = std::array<std::uint8_t, kPixelBytes>;

// The first pixel of a row has nothing to its left: Sub and Average see
// zeros there, Paeth's predictor is the byte above.
template <std::size_t kPixelBytes>
LeftPixel<kPixelBytes> UndoFirstPixel(std::uint8_t* row, const std::uint8_t* above,
                                      FilterType filter) {
  LeftPixel<kPixelBytes> left;
  for (std::size_t c = 0; c < kPixelBytes; ++c) {
    const unsigned fromAbove = filter == kSub ? 0u : filter == kAverage ? above[c] >> 1 : above[c];
    left[c] = static_cast<std::uint8_t>(row[c] + fromAbove);
    row[c] = left[c];
  }
  return left;
}

// The neighbour (left, above or above-left) closest to left + above -
// aboveLeft, ties going in that order. Without branches: on a photograph the
// choice is close to random from byte to byte, and a mispredicted jump costs
// more than the three distances and two selects together.
std::uint8_t PaethPredictor(int left, int above, int aboveLeft) {
  const int towardsLeft = std::abs(above - aboveLeft);
  const int towardsAbove = std::abs(left - aboveLeft);
  const int towardsAboveLeft = std::abs(left + above - 2 * aboveLeft);
  const bool leftIsClosest = (towardsLeft <= towardsAbove) & (towardsLeft <= towardsAboveLeft);
  const int aboveOrAboveLeft = towardsAbove <= towardsAboveLeft ? above : aboveLeft;
  return static_cast<std::uint8_t>(leftIsClosest ? left : aboveOrAboveLeft);
}

// Sub, Average or Paeth over a row of whole pixels of kPixelBytes bytes
// (bytes is always a multiple of it: samples under eight bits count as
// one-byte pixels).
template <std::size_t kPixelBytes, FilterType kFilter>
void UndoFromTheLeft(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
  if (bytes < kPixelBytes)
    return;
  LeftPixel<kPixelBytes> left = UndoFirstPixel<kPixelBytes>(row, above, kFilter);
  for (std::size_t i = kPixelBytes; i < bytes; i += kPixelBytes) {
    for (std::size_t c = 0; c < kPixelBytes; ++c) {
      unsigned predicted;
      if constexpr (kFilter == kSub)
        predicted = left[c];
      else if constexpr (kFilter == kAverage)
        predicted = (unsigned{left[c]} + above[i + c]) >> 1;
      else
        predicted = PaethPredictor(left[c], above[i + c], above[i + c - kPixelBytes]);
      left[c] = static_cast<std::uint8_t>(row[i + c] + predicted);
      row[i + c] = left[c];
    }
  }
}

// PNG's pixels are 1, 2, 3, 4, 6 or 8 bytes (one to four samples of one or
// two bytes).
template <FilterType kFilter>
void UndoFromTheLeft(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
                     std::size_t bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return UndoFromTheLeft<1, kFilter>(row, above, bytes);
    case 2: return UndoFromTheLeft<2, kFilter>(row, above, bytes);
    case 3: return UndoFromTheLeft<3, kFilter>(row, above, bytes);
    case 4: return UndoFromTheLeft<4, kFilter>(row, above, bytes);
    case 6: return UndoFromTheLeft<6, kFilter>(row, above, bytes);
    default: return UndoFromTheLeft<8, kFilter>(row, above, bytes);
  }
}

}  // namespace

bool UnfilterPngRow(std::uint8_t filterType, std::uint8_t* row, const std::uint8_t* above,
                    std::size_t bytes, std::size_t bytesPerPixel) {
  switch (filterType) {
    case kNone:
      return true;
    case kSub:
      UndoFromTheLeft<kSub>(row, above, bytes, bytesPerPixel);
      return true;
    case kUp:
      UndoUp(row, above, bytes);
      return true;
    case kAverage:
      UndoFromTheLeft<kAverage>(row, above, bytes, bytesPerPixel);
      return true;
    case kPaeth:
      UndoFromTheLeft<kPaeth>(row, above, bytes, bytesPerPixel);
      return true;
    default:
      return false;
  }
}

}  // namespace tavistry
