// A raster picture: rows fetched by index (row 0 at the top), each with its own
// start address, in one of the pixel formats of PixelFormat.h, with an optional
// colour table, channel masks, and a transparency key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/bitmap/PixelFormat.h"
#include "imaging/bitmap/Rgb.h"

namespace tavistry {

// Releases a Bitmap's pixel buffer. Large buffers sit on huge pages: a
// camera-sized bitmap then costs a handful of page faults to fill and to
// release instead of tens of thousands.
struct BitmapPixelRelease {
  std::size_t bytes = 0;
  void operator()(std::uint8_t* pixels) const noexcept;
};

class Bitmap {
 public:
  // What a new bitmap's pixels hold. White is what the platform's bitmaps
  // start as; Zero suits readers whose missing data must stay black;
  // Uninitialised suits writers that fill every pixel anyway.
  enum class Fill { White, Zero, Uninitialised };

  Bitmap() = default;  // empty: 0 x 0, 24 bits
  // Throws std::bad_alloc when the pixels cannot be had (also for sizes whose
  // byte count does not fit in memory), std::invalid_argument for a negative size.
  Bitmap(std::int32_t width, std::int32_t height, PixelFormat format = PixelFormat::Bgr24,
         Fill fill = Fill::White);

  // A copy takes pixels, colour table, channel masks, flag and key along.
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  std::int32_t width() const noexcept { return width_; }
  std::int32_t height() const noexcept { return height_; }
  bool empty() const noexcept { return width_ == 0 || height_ == 0; }
  PixelFormat pixelFormat() const noexcept { return format_; }
  int bitsPerPixel() const noexcept { return BitsPerPixel(format_); }

  // Bytes from one row's start to the next row's; at least the pixel bytes of a
  // row, rounded up to a multiple of four. Callers reach rows through row() only.
  std::size_t stride() const noexcept { return stride_; }
  // The stride of a bitmap of that width and format.
  static std::size_t StrideFor(std::int32_t width, PixelFormat format);
  std::uint8_t* row(std::int32_t y) noexcept { return pixels_.get() + rowOffset(y); }
  const std::uint8_t* row(std::int32_t y) const noexcept { return pixels_.get() + rowOffset(y); }

  const std::vector<Rgb>& colourTable() const noexcept { return colourTable_; }
  void setColourTable(std::vector<Rgb> table) { colourTable_ = std::move(table); }

  // Only meaningful for Masked16 and Masked32; set to the defaults on creation.
  ChannelMasks channelMasks() const noexcept { return masks_; }
  void setChannelMasks(ChannelMasks masks) noexcept { masks_ = masks; }

  // The transparency key: when the flag is set, pixels of exactly this colour
  // are left undrawn when the bitmap is drawn onto another one.
  bool transparent() const noexcept { return transparent_; }
  Rgb transparentColour() const noexcept { return transparentColour_; }
  void setTransparent(bool transparent) noexcept { transparent_ = transparent; }
  void setTransparentColour(Rgb colour) noexcept { transparentColour_ = colour; }

  // Resizes keeping the pixels at the top-left corner, cut off where the picture
  // shrinks; new area is white (every byte 0xFF). Format, table and key stay.
  void setSize(std::int32_t width, std::int32_t height);
  void setWidth(std::int32_t width) { setSize(width, height_); }
  void setHeight(std::int32_t height) { setSize(width_, height); }

  // The colour pixel (x, y) has in the 24-bit form: the colour-table entry
  // (black past the table's end), the channels picked by the masks (narrow
  // channels widened by repeating their high bits), or the stored bytes.
  Rgb colourAt(std::int32_t x, std::int32_t y) const;

  // Converts the pixels to 24 bits per pixel with colourAt()'s colours and drops
  // the colour table. The transparency key stays.
  void convertTo24Bits();

 private:
  std::size_t rowOffset(std::int32_t y) const noexcept {
    return static_cast<std::size_t>(y) * stride_;
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  PixelFormat format_ = PixelFormat::Bgr24;
  std::size_t stride_ = 0;
  using PixelBuffer = std::unique_ptr<std::uint8_t[], BitmapPixelRelease>;
  static PixelBuffer AllocatePixels(std::size_t stride, std::int32_t height);

  PixelBuffer pixels_;
  std::vector<Rgb> colourTable_;
  ChannelMasks masks_;
  bool transparent_ = false;
  Rgb transparentColour_;
};

// The 24-bit colour one masked channel of a 16- or 32-bit pixel stands for.
std::uint8_t MaskedChannel(std::uint32_t pixel, std::uint32_t mask) noexcept;

}  // namespace tavistry
