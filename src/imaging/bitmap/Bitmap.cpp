// Bitmap storage, resizing and conversion to the 24-bit working form.
#include "imaging/bitmap/Bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "imaging/bitmap/LargeBuffer.h"

namespace tavistry {
namespace {

constexpr std::size_t kRowAlignment = 4;  // rows padded like device-independent bitmaps
constexpr std::uint8_t kWhiteByte = 0xFF;

std::size_t RowBytes(std::int32_t width, PixelFormat format) {
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * BitsPerPixel(format);
  return static_cast<std::size_t>((bits + 7) / 8);
}

std::size_t StrideFor(std::int32_t width, PixelFormat format) {
  return (RowBytes(width, format) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// One channel of a 16- or 32-bit pixel, described once per conversion so the
// per-pixel work is a mask, a shift and a table-free widening.
struct ChannelReader {
  explicit ChannelReader(std::uint32_t channelMask)
      : mask(channelMask),
        shift(channelMask == 0 ? 0 : std::countr_zero(channelMask)),
        width(channelMask == 0 ? 0 : static_cast<int>(std::bit_width(channelMask >> shift))) {}

  std::uint8_t operator()(std::uint32_t pixel) const noexcept {
    if (width == 0)
      return 0;
    std::uint32_t value = (pixel & mask) >> shift;
    if (width >= 8)
      return static_cast<std::uint8_t>(value >> (width - 8));
    // Repeat the channel's bits from the top until 8 bits are filled, so that
    // the largest value becomes 255 and 0 stays 0 (5 bits abcde -> abcdeabc).
    std::uint32_t widened = 0;
    int filled = 0;
    while (filled < 8) {
      widened = (widened << width) | value;
      filled += width;
    }
    return static_cast<std::uint8_t>(widened >> (filled - 8));
  }

  std::uint32_t mask;
  int shift;
  int width;
};

std::uint32_t ReadLittleEndian(const std::uint8_t* bytes, int count) noexcept {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | bytes[i];
  return value;
}

std::uint32_t IndexAt(const std::uint8_t* row, std::int32_t x, PixelFormat format) noexcept {
  switch (format) {
    case PixelFormat::Indexed1:
      return (row[x >> 3] >> (7 - (x & 7))) & 0x1;
    case PixelFormat::Indexed4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    default:
      return row[x];
  }
}

void StoreBgr(std::uint8_t* pixel, Rgb colour) noexcept {
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

void ConvertIndexedRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t width,
                       PixelFormat format, const std::array<Rgb, 256>& palette) {
  for (std::int32_t x = 0; x < width; ++x) {
    StoreBgr(destination + 3 * static_cast<std::size_t>(x), palette[IndexAt(source, x, format)]);
  }
}

void ConvertMaskedRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t width,
                      int bytesPerPixel, const ChannelReader& red, const ChannelReader& green,
                      const ChannelReader& blue) {
  for (std::int32_t x = 0; x < width; ++x) {
    const std::uint32_t pixel =
        ReadLittleEndian(source + static_cast<std::size_t>(x) * bytesPerPixel, bytesPerPixel);
    StoreBgr(destination + 3 * static_cast<std::size_t>(x),
             {red(pixel), green(pixel), blue(pixel)});
  }
}

}  // namespace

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
  return ChannelReader(mask)(pixel);
}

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

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other)
    *this = Bitmap(other);
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept {
  *this = std::move(other);
}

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

void Bitmap::setSize(std::int32_t width, std::int32_t height) {
  if (width == width_ && height == height_)
    return;
  Bitmap resized(width, height, format_, Fill::White);
  const std::size_t keptBytes = std::min(RowBytes(width_, format_), RowBytes(width, format_));
  const std::int32_t keptRows = std::min(height_, height);
  for (std::int32_t y = 0; y < keptRows; ++y)
    std::memcpy(resized.row(y), row(y), keptBytes);
  width_ = width;
  height_ = height;
  stride_ = resized.stride_;
  pixels_ = std::move(resized.pixels_);
}

Rgb Bitmap::colourAt(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* pixels = row(y);
  switch (format_) {
    case PixelFormat::Indexed1:
    case PixelFormat::Indexed4:
    case PixelFormat::Indexed8: {
      const std::uint32_t index = IndexAt(pixels, x, format_);
      return index < colourTable_.size() ? colourTable_[index] : kBlack;
    }
    case PixelFormat::Masked16:
    case PixelFormat::Masked32: {
      const int bytesPerPixel = bitsPerPixel() / 8;
      const std::uint32_t pixel =
          ReadLittleEndian(pixels + static_cast<std::size_t>(x) * bytesPerPixel, bytesPerPixel);
      return {MaskedChannel(pixel, masks_.red), MaskedChannel(pixel, masks_.green),
              MaskedChannel(pixel, masks_.blue)};
    }
    case PixelFormat::Bgr24:
      break;
  }
  const std::uint8_t* bgr = pixels + 3 * static_cast<std::size_t>(x);
  return {bgr[2], bgr[1], bgr[0]};
}

void Bitmap::convertTo24Bits() {
  if (format_ != PixelFormat::Bgr24) {
    Bitmap converted(width_, height_, PixelFormat::Bgr24, Fill::Uninitialised);
    if (IsIndexed(format_)) {
      std::array<Rgb, 256> palette{};  // entries past the table's end read as black
      std::copy_n(colourTable_.begin(), std::min<std::size_t>(colourTable_.size(), 256),
                  palette.begin());
      for (std::int32_t y = 0; y < height_; ++y) {
        ConvertIndexedRow(row(y), converted.row(y), width_, format_, palette);
      }
    } else {
      const ChannelReader red(masks_.red), green(masks_.green), blue(masks_.blue);
      for (std::int32_t y = 0; y < height_; ++y) {
        ConvertMaskedRow(row(y), converted.row(y), width_, bitsPerPixel() / 8, red, green, blue);
      }
    }
    format_ = PixelFormat::Bgr24;
    stride_ = converted.stride_;
    pixels_ = std::move(converted.pixels_);
  }
  colourTable_.clear();
  masks_ = {};
}

}  // namespace tavistry
