// Choosing the JPEG quality for a size limit: the highest quality found, up to
// a ceiling, whose data fits, with as few encodes of the sheet as a halving
// search needs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tavistry {

// The JPEG data of one sheet at one quality.
struct QualityEncoding {
  int quality = 0;
  std::vector<std::uint8_t> data;
};

// Encodes the same sheet at the given quality (0 to 100).
using EncodeAtQuality = std::function<std::vector<std::uint8_t>(int quality)>;

// Searches the qualities 0 to maxQuality for data of at most maxBytes.
// JPEG size grows with quality almost, but not strictly, everywhere, so the
// result promises exactly this:
// - when its data fits, either its quality is maxQuality or the data at the
//   next quality up does not fit (a higher quality beyond a size dip may still
//   fit; with sizes that never shrink as quality rises, the result is the
//   highest fitting quality);
// - when its data does not fit, its quality is 0: not even quality 0 fits.
// Encodes once when maxQuality fits, else at most 1 + ceil(log2(maxQuality + 1))
// times (8 for 85 or 100). Exceptions from encode pass through.
QualityEncoding FindQualityWithin(std::uint64_t maxBytes, int maxQuality,
                                  const EncodeAtQuality& encode);

}  // namespace tavistry
