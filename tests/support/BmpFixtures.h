// BMP files built byte by byte for tests and fuzzing seeds: every header kind,
// pixel layout and row order, and RLE data given as raw bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/PixelFormat.h"
#include "imaging/bitmap/Rgb.h"
#include "support/NamedFile.h"

namespace tavistry::test {

enum class BmpHeaderKind { Core12, Info40, V4, V5 };  // 12, 40, 108 and 124 bytes

inline constexpr std::uint32_t kBmpRgb = 0;
inline constexpr std::uint32_t kBmpRle8 = 1;
inline constexpr std::uint32_t kBmpRle4 = 2;
inline constexpr std::uint32_t kBmpBitFields = 3;

struct BmpRecipe {
  BmpHeaderKind header = BmpHeaderKind::Info40;
  int width = 1;
  int height = 1;
  bool topDown = false;  // stored with a negative height
  int bitCount = 24;
  std::uint32_t compression = kBmpRgb;
  std::uint32_t coloursUsed = 0;  // 0: the table has 2^bitCount entries
  std::vector<Rgb> palette;       // written as the colour table
  // Bit fields: after a 40-byte header, inside V4 and V5 headers.
  std::optional<ChannelMasks> masks;
  // One value per pixel, top row first: a colour-table index, the 16- or
  // 32-bit word, or 0xRRGGBB for 24 bits. Ignored when `rle` is set.
  std::vector<std::uint32_t> pixels;
  std::optional<std::vector<std::uint8_t>> rle;  // the pixel data as stored
  std::uint32_t gapBeforePixels = 0;             // bytes between the headers and the pixels
};

std::vector<std::uint8_t> WriteBmp(const BmpRecipe& recipe);

// A plain 24-bit bottom-up BMP file of a 24-bit bitmap.
std::vector<std::uint8_t> BmpFileOf(const Bitmap& bitmap);

// An 8-bit RLE file of that size with a one-colour table (black) and rle as
// its pixel data, which may claim far more than it holds.
std::vector<std::uint8_t> Rle8BmpFile(int width, int height, std::vector<std::uint8_t> rle);

// Offsets of header fields in a file WriteBmp made with a Windows info header.
inline constexpr std::size_t kBmpPixelOffsetField = 10;
inline constexpr std::size_t kBmpWidthField = 18;
inline constexpr std::size_t kBmpHeightField = 22;
inline constexpr std::size_t kBmpPlanesField = 26;
inline constexpr std::size_t kBmpBitCountField = 28;
inline constexpr std::size_t kBmpCompressionField = 30;

// Every header kind and pixel layout, RLE included.
std::vector<NamedFile> BmpSeedFiles();

}  // namespace tavistry::test
