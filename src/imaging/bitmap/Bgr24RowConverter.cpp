// Row conversion to 24 bits: a table lookup per index for the indexed
// formats, three masked channels per word for the 16- and 32-bit ones.
#include "imaging/bitmap/Bgr24RowConverter.h"

#include <algorithm>
#include <cstring>

namespace tavistry {
namespace {

void StoreBgr(std::uint8_t* pixel, Rgb colour) noexcept {
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

}  // namespace

Bgr24RowConverter::Bgr24RowConverter(PixelFormat format, const std::vector<Rgb>& colourTable,
                                     ChannelMasks masks)
    : format_(format), red_(masks.red), green_(masks.green), blue_(masks.blue) {
  if (IsIndexed(format)) {
    std::copy_n(colourTable.begin(), std::min(colourTable.size(), palette_.size()),
                palette_.begin());
    for (std::size_t i = 0; i < palette_.size(); ++i)
      StoreBgr(reinterpret_cast<std::uint8_t*>(&packedBgr_[i]), palette_[i]);
  }
}

void Bgr24RowConverter::convert(const std::uint8_t* source, std::uint8_t* destination,
                                std::int32_t width) const {
  const auto count = static_cast<std::size_t>(width);
  if (format_ == PixelFormat::Bgr24) {
    std::memcpy(destination, source, 3 * count);
  } else if (format_ == PixelFormat::Indexed8 && count > 0) {
    // A byte per pixel (gray pictures of any size come this way): each
    // pixel's three bytes go in one four-byte store, the fourth overwritten by
    // the next pixel, and the last pixel in three.
    for (std::size_t x = 0; x + 1 < count; ++x)
      std::memcpy(destination + 3 * x, &packedBgr_[source[x]], 4);
    StoreBgr(destination + 3 * (count - 1), palette_[source[count - 1]]);
  } else if (IsIndexed(format_)) {
    for (std::int32_t x = 0; x < width; ++x) {
      StoreBgr(destination + 3 * static_cast<std::size_t>(x),
               palette_[pixel_bits::IndexAt(source, x, format_)]);
    }
  } else {
    const int bytesPerPixel = BitsPerPixel(format_) / 8;
    for (std::size_t x = 0; x < count; ++x) {
      const std::uint32_t pixel =
          pixel_bits::ReadLittleEndian(source + x * bytesPerPixel, bytesPerPixel);
      StoreBgr(destination + 3 * x, {red_(pixel), green_(pixel), blue_(pixel)});
    }
  }
}

}  // namespace tavistry
