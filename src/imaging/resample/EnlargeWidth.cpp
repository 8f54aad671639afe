// EnlargeWidth: cubic enlargement of the width. Each output pixel blends four
// source pixels of its row with the Lagrange weights of its column, worked out
// once for all rows; the first and last source spans blend linearly.
#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "imaging/resample/CubicEnlarge.h"
#include "imaging/resample/StretchPasses.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace stretch {
namespace {

constexpr int kChannels = 3;

const std::uint8_t* PixelAt(const std::uint8_t* row, std::int32_t x) {
  return row + static_cast<std::ptrdiff_t>(kChannels) * x;
}
std::uint8_t* PixelAt(std::uint8_t* row, std::int32_t x) {
  return row + static_cast<std::ptrdiff_t>(kChannels) * x;
}

// One output row of EnlargeWidth: linear while p < 1, cubic while p < S − 2,
// linear while p < S − 1, and the last column copies the last source pixel.
void EnlargeRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                const TapTable& taps) {
  const auto count = static_cast<std::int32_t>(taps.size());
  std::int32_t i = 0;
  const auto linearRun = [&](std::int32_t indexBelow) {
    for (; i < count && taps[static_cast<std::size_t>(i)].index < indexBelow; ++i) {
      const EnlargeTap& tap = taps[static_cast<std::size_t>(i)];
      const std::uint8_t* left = PixelAt(source, tap.index);
      std::uint8_t* out = PixelAt(destination, i);
      for (int c = 0; c < kChannels; ++c) {
        out[c] = LinearBlend(left[c], left[kChannels + c], tap.fraction);
      }
    }
  };
  linearRun(1);
  for (; i < count && taps[static_cast<std::size_t>(i)].index < sourceSize - 2; ++i) {
    const EnlargeTap& tap = taps[static_cast<std::size_t>(i)];
    const std::uint8_t* s = PixelAt(source, tap.index - 1);
    std::uint8_t* out = PixelAt(destination, i);
    for (int c = 0; c < kChannels; ++c) {
      out[c] = CubicBlend(s[c], s[kChannels + c], s[2 * kChannels + c], s[3 * kChannels + c],
                          tap.weights);
    }
  }
  linearRun(sourceSize - 1);
  const std::uint8_t* last = PixelAt(source, sourceSize - 1);
  std::uint8_t* out = PixelAt(destination, count - 1);
  for (int c = 0; c < kChannels; ++c)
    out[c] = last[c];
}

}  // namespace

PassOutcome RunEnlargeWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                            std::pmr::memory_resource& workMemory) {
  CheckPassShapes(source, destination, /*widthAxis=*/true);
  if (source.width() < 2 || destination.width() <= source.width()) {
    throw std::invalid_argument("EnlargeWidth: needs 2 <= source width < destination width");
  }
  ReportProgress(0, progress);
  TapTable taps;
  try {
    taps = MakeTapTable(source.width(), destination.width(), workMemory);
  } catch (const std::bad_alloc&) {
    return PassOutcome::NoWorkMemory;
  }
  for (std::int32_t y = 0; y < source.height(); ++y) {
    EnlargeRow(source.row(y), destination.row(y), source.width(), taps);
  }
  return PassOutcome::Completed;
}

}  // namespace stretch

void EnlargeWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress) {
  stretch::RunEnlargeWidth(source, destination, progress, *std::pmr::new_delete_resource());
}

}  // namespace tavistry
