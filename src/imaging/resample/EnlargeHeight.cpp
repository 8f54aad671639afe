// EnlargeHeight: cubic enlargement of the height. Each output row blends four
// source rows with the Lagrange weights of its position, byte by byte; the
// first and last source spans blend linearly and the last row is copied.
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

// Each pixel is three bytes, so a row holds three times the width in bytes, and the row loops
// treat every byte alike.
constexpr int kChannels = 3;

// Blends byte b of source rows p − 1 … p + 2 with one tap's weights; only rows whose four
// neighbours all exist come here.
void CubicRows(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
               const std::uint8_t* r3, std::uint8_t* out, std::size_t bytes,
               const CubicWeights& weights) {
  for (std::size_t b = 0; b < bytes; ++b)
    out[b] = CubicBlend(r0[b], r1[b], r2[b], r3[b], weights);
}

// Used where row p − 1 or p + 2 would fall outside the source, blending rows p and p + 1 by the
// tap's fraction.
void LinearRows(const std::uint8_t* upper, const std::uint8_t* lower, std::uint8_t* out,
                std::size_t bytes, long double fraction) {
  for (std::size_t b = 0; b < bytes; ++b)
    out[b] = LinearBlend(upper[b], lower[b], fraction);
}

}  // namespace

PassOutcome RunEnlargeHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                             std::pmr::memory_resource& workMemory) {
  CheckPassShapes(source, destination, /*widthAxis=*/false);
  const std::int32_t sourceSize = source.height();
  // EnlargePositionOf divides by D − 1, and the linear rule reads row p + 1, so at least two
  // source rows and a real enlargement are required.
  if (sourceSize < 2 || destination.height() <= sourceSize) {
    throw std::invalid_argument("EnlargeHeight: needs 2 <= source height < destination height");
  }
  ReportProgress(50, progress);
  TapTable taps;
  try {
    // A failed table allocation is returned as NoWorkMemory instead of thrown, before any
    // destination row is written.
    taps = MakeTapTable(sourceSize, destination.height(), workMemory);
  } catch (const std::bad_alloc&) {
    return PassOutcome::NoWorkMemory;
  }
  const std::size_t bytes = static_cast<std::size_t>(kChannels) * source.width();
  for (std::int32_t i = 0; i < destination.height(); ++i) {
    const EnlargeTap& tap = taps[static_cast<std::size_t>(i)];
    const std::int32_t p = tap.index;
    std::uint8_t* out = destination.row(i);
    // Only the last output row lands exactly on S − 1. With S = 3 and D = 5, p runs 0, 0, 1, 1, 2:
    // rows 0–3 blend linearly and row 4 is copied.
    if (p == sourceSize - 1) {
      std::copy_n(source.row(p), bytes, out);
    } else if (p != 0 && p != sourceSize - 2) {
      CubicRows(source.row(p - 1), source.row(p), source.row(p + 1), source.row(p + 2), out, bytes,
                tap.weights);
    } else {
      LinearRows(source.row(p), source.row(p + 1), out, bytes, tap.fraction);
    }
  }
  return PassOutcome::Completed;
}

}  // namespace stretch

void EnlargeHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress) {
  stretch::RunEnlargeHeight(source, destination, progress, *std::pmr::new_delete_resource());
}

}  // namespace tavistry
