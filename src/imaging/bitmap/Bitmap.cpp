// Bitmap storage, resizing and conversion to the 24-bit working form.
#include "imaging/bitmap/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "imaging/bitmap/Bgr24RowConverter.h"
#include "imaging/bitmap/LargeBuffer.h"
#include "imaging/bitmap/PixelBits.h"

namespace tavistry {
namespace {

constexpr std::size_t kRowAlignment = 4;  // rows padded like device-independent bitmaps
constexpr std::uint8_t kWhiteByte = 0xFF;

}  // namespace

// Rounds each row's pixel bytes up to a multiple of kRowAlignment, so a row of 15 pixel bytes gets
// a stride of 16 and one of 16 stays at 16.
std::size_t Bitmap::StrideFor(std::int32_t width, PixelFormat format) {
  return (RowPixelBytes(width, format) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// An empty bitmap (zero height or zero stride) owns no buffer at all. The size check keeps stride
// * rows within ptrdiff_t, so a huge header throws std::bad_alloc instead of wrapping to a small
// allocation. The deleter records the byte count that FreeLargeBuffer needs later.
Bitmap::PixelBuffer Bitmap::AllocatePixels(std::size_t stride, std::int32_t height) {
  if (height == 0 || stride == 0)
    return nullptr;
  const auto rows = static_cast<std::size_t>(height);
  if (stride > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / rows) {
    throw std::bad_alloc();
  }
  const std::size_t bytes = stride * rows;
  return PixelBuffer(static_cast<std::uint8_t*>(AllocateLargeBuffer(bytes)),
                     BitmapPixelRelease{bytes});
}

void BitmapPixelRelease::operator()(std::uint8_t* pixels) const noexcept {
  FreeLargeBuffer(pixels, bytes);
}

std::uint8_t MaskedChannel(std::uint32_t pixel, std::uint32_t mask) noexcept {
  return pixel_bits::ChannelReader(mask)(pixel);
}

// A negative size is refused before any allocation. Fill::White sets every byte to 0xFF, any other
// fill but Uninitialised sets zeros, and the padding at each row's end is filled too.
Bitmap::Bitmap(std::int32_t width, std::int32_t height, PixelFormat format, Fill fill)
    : width_(width), height_(height), format_(format), masks_(DefaultChannelMasks(format)) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("Bitmap: negative size");
  stride_ = StrideFor(width, format);
  pixels_ = AllocatePixels(stride_, height);
  if (pixels_ && fill != Fill::Uninitialised) {
    std::memset(pixels_.get(), fill == Fill::White ? kWhiteByte : 0,
                stride_ * static_cast<std::size_t>(height));
  }
}

// The copy gets its own buffer and copies it whole, padding included, since both bitmaps share one
// stride.
Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      stride_(other.stride_),
      pixels_(AllocatePixels(other.stride_, other.height_)),
      colourTable_(other.colourTable_),
      masks_(other.masks_),
      transparent_(other.transparent_),
      transparentColour_(other.transparentColour_) {
  if (pixels_) {
    std::memcpy(pixels_.get(), other.pixels_.get(), stride_ * static_cast<std::size_t>(height_));
  }
}

// Copying into a temporary first leaves *this untouched if the allocation throws; the move then
// takes the temporary's buffer.
Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other)
    *this = Bitmap(other);
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept {
  *this = std::move(other);
}

// Leaves the source as an empty 0 x 0 Bgr24 bitmap with no pixels, colours or masks. The colour
// table is cleared explicitly because a moved-from vector need not be empty.
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other)
    return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  format_ = std::exchange(other.format_, PixelFormat::Bgr24);
  stride_ = std::exchange(other.stride_, 0);
  pixels_ = std::move(other.pixels_);
  colourTable_ = std::move(other.colourTable_);
  other.colourTable_.clear();
  masks_ = std::exchange(other.masks_, {});
  transparent_ = std::exchange(other.transparent_, false);
  transparentColour_ = std::exchange(other.transparentColour_, {});
  return *this;
}

// Format, colour table and masks stay as they are. The overlap of old and new, the top rows and
// the left bytes of each, is copied into a white-filled bitmap, so any added area reads 0xFF.
void Bitmap::setSize(std::int32_t width, std::int32_t height) {
  if (width == width_ && height == height_)
    return;
  Bitmap resized(width, height, format_, Fill::White);
  const std::size_t keptBytes =
      std::min(RowPixelBytes(width_, format_), RowPixelBytes(width, format_));
  const std::int32_t keptRows = std::min(height_, height);
  for (std::int32_t y = 0; y < keptRows; ++y)
    std::memcpy(resized.row(y), row(y), keptBytes);
  width_ = width;
  height_ = height;
  stride_ = resized.stride_;
  pixels_ = std::move(resized.pixels_);
}

// An index past the colour table's end reads as black. Masked pixels are little-endian words split
// by the masks, and Bgr24 stores blue first, hence the reversed order.
Rgb Bitmap::colourAt(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* pixels = row(y);
  switch (format_) {
    case PixelFormat::Indexed1:
    case PixelFormat::Indexed4:
    case PixelFormat::Indexed8: {
      const std::uint32_t index = pixel_bits::IndexAt(pixels, x, format_);
      return index < colourTable_.size() ? colourTable_[index] : kBlack;
    }
    case PixelFormat::Masked16:
    case PixelFormat::Masked32: {
      const int bytesPerPixel = bitsPerPixel() / 8;
      const std::uint32_t pixel = pixel_bits::ReadLittleEndian(
          pixels + static_cast<std::size_t>(x) * bytesPerPixel, bytesPerPixel);
      return {MaskedChannel(pixel, masks_.red), MaskedChannel(pixel, masks_.green),
              MaskedChannel(pixel, masks_.blue)};
    }
    case PixelFormat::Bgr24:
      break;
  }
  const std::uint8_t* bgr = pixels + 3 * static_cast<std::size_t>(x);
  return {bgr[2], bgr[1], bgr[0]};
}

// Each row is converted into a fresh buffer through Bgr24RowConverter. The colour table and masks
// are dropped even for a bitmap already in Bgr24, while the transparency fields are kept.
void Bitmap::convertTo24Bits() {
  if (format_ != PixelFormat::Bgr24) {
    Bitmap converted(width_, height_, PixelFormat::Bgr24, Fill::Uninitialised);
    const Bgr24RowConverter converter(format_, colourTable_, masks_);
    for (std::int32_t y = 0; y < height_; ++y)
      converter.convert(row(y), converted.row(y), width_);
    format_ = PixelFormat::Bgr24;
    stride_ = converted.stride_;
    pixels_ = std::move(converted.pixels_);
  }
  colourTable_.clear();
  masks_ = {};
}

}  // namespace tavistry
