// The halving search behind --max-size. It keeps two encoded qualities, one
// that fits below one that does not, and halves the gap between them; that
// ends at neighbours whatever the sizes in between do, so the answer is always
// a quality that was encoded and fits.
#include "cli/output/QualitySearch.h"

#include <optional>
#include <utility>

namespace tavistry {
namespace {

bool Fits(const QualityEncoding& encoding, std::uint64_t maxBytes) {
  return encoding.data.size() <= maxBytes;
}

// Just below quality 0: the lower end of the search before anything fits.
constexpr int kBelowLowestQuality = -1;

}  // namespace

QualityEncoding FindQualityWithin(std::uint64_t maxBytes, int maxQuality,
                                  const EncodeAtQuality& encode) {
  QualityEncoding tooBig{maxQuality, encode(maxQuality)};
  if (Fits(tooBig, maxBytes))
    return tooBig;

  std::optional<QualityEncoding> fitting;
  const auto fittingQuality = [&] { return fitting ? fitting->quality : kBelowLowestQuality; };
  while (tooBig.quality - fittingQuality() > 1) {
    const int middle = (fittingQuality() + tooBig.quality) / 2;
    QualityEncoding probe{middle, encode(middle)};
    if (Fits(probe, maxBytes)) {
      fitting = std::move(probe);
    } else {
      tooBig = std::move(probe);
    }
  }
  return fitting ? std::move(*fitting) : std::move(tooBig);
}

}  // namespace tavistry
