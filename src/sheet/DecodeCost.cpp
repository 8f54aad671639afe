// The forecast is a line per format: what a file byte and a full-size pixel
// cost on one core, measured on sheets of a few hundred pixels. What decides
// the cost differs by format: PNG inflates and unfilters every byte it holds
// (a 16-bit picture costs three times an 8-bit one of the same pixels); a
// JPEG reduced while it decodes is mostly its entropy decoding, so its bytes;
// HEVC, AV1 and WebP decode every pixel, whatever their files' sizes.
#include "sheet/DecodeCost.h"

#include <algorithm>
#include <numeric>

#include "imaging/decode/PictureFormats.h"
#include "imaging/io/FileExtension.h"

namespace tavistry {
namespace {

struct CostLine {
  double nanosecondsPerFileByte;
  double nanosecondsPerPixel;
};

constexpr CostLine kJpegCost{10, 0};
constexpr CostLine kPngCost{5, 0};
constexpr CostLine kWebpCost{0, 30};
constexpr CostLine kHeifCost{0, 130};  // HEIC and AVIF alike
// BMP, GIF, TIFF and held bytes, whose format is not told by a name: read
// about as fast as a PNG inflates.
constexpr CostLine kOtherCost{5, 0};

CostLine CostLineOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg:
      return kJpegCost;
    case PictureFormat::Png:
      return kPngCost;
    case PictureFormat::WebP:
      return kWebpCost;
    case PictureFormat::Heif:
    case PictureFormat::Avif:
      return kHeifCost;
    default:
      return kOtherCost;
  }
}

PictureFormat FormatByName(const SlotRecord& slot) {
  if (slot.source.isHeld())
    return PictureFormat::Unknown;
  const PictureFormatEntry* entry = FormatOfExtension(ExtensionOf(slot.source.name()));
  return entry ? entry->format : PictureFormat::Unknown;
}

}  // namespace

double ExpectedDecodeCost(const SheetPlacement& placement, std::uint64_t fileBytes) {
  const CostLine line = CostLineOf(FormatByName(placement.slot));
  const double pixels = static_cast<double>(std::max(0, placement.slot.sourceWidth)) *
                        static_cast<double>(std::max(0, placement.slot.sourceHeight));
  return line.nanosecondsPerFileByte * static_cast<double>(fileBytes) +
         line.nanosecondsPerPixel * pixels;
}

std::vector<std::size_t> CostliestFirst(std::span<const double> costs) {
  std::vector<std::size_t> order(costs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
  return order;
}

bool OutlastsTheOthers(std::span<const double> costs, std::size_t index, std::size_t workers) {
  if (workers < 2 || index >= costs.size())
    return false;
  const double others = std::accumulate(costs.begin(), costs.end(), 0.0) - costs[index];
  return costs[index] * static_cast<double>(workers - 1) > others;
}

}  // namespace tavistry
