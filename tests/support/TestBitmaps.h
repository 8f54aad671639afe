// Bitmaps made by code for tests: solid and patterned 24-bit pictures, and
// reading and writing one pixel as a colour.
#pragma once

#include <cstdint>
#include <random>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry::test {

inline void SetPixel(Bitmap& bitmap, std::int32_t x, std::int32_t y, Rgb colour) {
  std::uint8_t* pixel = bitmap.row(y) + 3 * x;
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

inline Bitmap SolidBitmap(std::int32_t width, std::int32_t height, Rgb colour) {
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x)
      SetPixel(bitmap, x, y, colour);
  }
  return bitmap;
}

// Smooth gradients with some grain and a few hard edges, so that every part of
// an encoder (DC, AC, both Huffman tables, chroma) has work to do.
inline Bitmap PatternBitmap(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const int grain = static_cast<int>(random() % 24);
      const bool edge = ((x / 7) + (y / 5)) % 3 == 0;
      SetPixel(bitmap, x, y,
               {static_cast<std::uint8_t>((x * 255 / width + grain) & 0xFF),
                static_cast<std::uint8_t>(edge ? 230 : (y * 200 / height + grain) & 0xFF),
                static_cast<std::uint8_t>(((x + y) * 3 + grain) & 0xFF)});
    }
  }
  return bitmap;
}

inline Rgb PixelAt(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
  const std::uint8_t* pixel = bitmap.row(y) + 3 * x;
  return {pixel[2], pixel[1], pixel[0]};
}

}  // namespace tavistry::test
