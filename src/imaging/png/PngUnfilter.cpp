// Each filter is a plain loop the compiler can vectorise where the bytes do
// not depend on their left neighbour (Up, and the first pixel of the others);
// Sub, Average and Paeth run left to right because every byte needs the one
// bytesPerPixel before it already restored.
#include "PngUnfilter.h"

#include <cstdlib>

namespace tavistry {
namespace {

enum FilterType : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

void UndoSub(std::uint8_t* row, std::size_t bytes, std::size_t bpp) {
  for (std::size_t i = bpp; i < bytes; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
}

void UndoUp(std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
}

void UndoAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::size_t bpp) {
  for (std::size_t i = 0; i < bpp && i < bytes; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
  for (std::size_t i = bpp; i < bytes; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + ((unsigned{row[i - bpp]} + above[i]) >> 1));
}

// The neighbour (left, above or above-left) closest to left + above -
// aboveLeft, ties going in that order.
std::uint8_t PaethPredictor(int left, int above, int aboveLeft) {
  const int towardsLeft = std::abs(above - aboveLeft);
  const int towardsAbove = std::abs(left - aboveLeft);
  const int towardsAboveLeft = std::abs(left + above - 2 * aboveLeft);
  if (towardsLeft <= towardsAbove && towardsLeft <= towardsAboveLeft)
    return static_cast<std::uint8_t>(left);
  if (towardsAbove <= towardsAboveLeft)
    return static_cast<std::uint8_t>(above);
  return static_cast<std::uint8_t>(aboveLeft);
}

void UndoPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::size_t bpp) {
  // With nothing to the left, the predictor is the byte above.
  for (std::size_t i = 0; i < bpp && i < bytes; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
  for (std::size_t i = bpp; i < bytes; ++i) {
    const std::uint8_t predicted = PaethPredictor(row[i - bpp], above[i], above[i - bpp]);
    row[i] = static_cast<std::uint8_t>(row[i] + predicted);
  }
}

}  // namespace

bool UnfilterPngRow(std::uint8_t filterType, std::uint8_t* row, const std::uint8_t* above,
                    std::size_t bytes, std::size_t bytesPerPixel) {
  switch (filterType) {
    case kNone:
      return true;
    case kSub:
      UndoSub(row, bytes, bytesPerPixel);
      return true;
    case kUp:
      UndoUp(row, above, bytes);
      return true;
    case kAverage:
      UndoAverage(row, above, bytes, bytesPerPixel);
      return true;
    case kPaeth:
      UndoPaeth(row, above, bytes, bytesPerPixel);
      return true;
    default:
      return false;
  }
}

}  // namespace tavistry
