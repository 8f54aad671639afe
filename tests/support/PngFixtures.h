// PNG files written by libpng for tests and fuzzing seeds, with the samples a
// test chooses, and the chunk surgery that damaged-file tests need.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/Rgb.h"
#include "support/NamedFile.h"

namespace tavistry::test {

struct PngRecipe {
  int width = 1;
  int height = 1;
  int colourType = 0;  // 0 gray, 2 RGB, 3 indexed, 4 gray and alpha, 6 RGB and alpha
  int bitDepth = 8;
  bool interlaced = false;  // Adam7
  // Row-major, one entry per channel of each pixel, in the file's order
  // (gray, or red green blue, then alpha), at the file's bit depth.
  std::vector<std::uint16_t> samples;
  std::vector<Rgb> palette;                         // PLTE, for indexed files
  std::vector<std::uint8_t> paletteAlpha;           // tRNS of an indexed file
  std::optional<std::array<std::uint16_t, 3>> key;  // tRNS: gray in [0], or red, green, blue
};

int ChannelCount(int colourType);

// A recipe of that layout with no samples, palette or key yet.
PngRecipe MakePngRecipe(int width, int height, int colourType, int bitDepth,
                        bool interlaced = false);

// A deterministic sample pattern of `recipe`'s size: every value the depth allows
// turns up, and neighbouring pixels differ (so interlacing mistakes show).
std::vector<std::uint16_t> PatternSamples(const PngRecipe& recipe);

std::vector<std::uint8_t> WritePng(const PngRecipe& recipe);

// An 8-bit RGB PNG file of a 24-bit bitmap, with a tRNS chunk that makes key
// the transparency key when there is one.
std::vector<std::uint8_t> PngFileOf(const Bitmap& bitmap, std::optional<Rgb> key = std::nullopt);

// Byte offset of the IHDR payload in a file WritePng made.
inline constexpr std::size_t kIhdrPayloadOffset = 16;

// `file` with a chunk of `type` and `payload` inserted before the chunk that
// starts at the first occurrence of `beforeType` (its checksum left zero).
std::vector<std::uint8_t> WithChunkBefore(const std::vector<std::uint8_t>& file,
                                          const std::string& beforeType, const std::string& type,
                                          const std::vector<std::uint8_t>& payload);

// `file` with the zlib header of its first IDAT chunk spoilt: the signature,
// the header and the chunk list stay valid, and inflating fails at once.
std::vector<std::uint8_t> WithDamagedImageData(std::vector<std::uint8_t> file);

// `file` with the zlib header of its image data declaring a window of
// 2^(8 + windowInfo) bytes (7: the full 32 KiB), its check bits made right.
// libpng writes small pictures with small windows.
std::vector<std::uint8_t> WithImageDataWindow(std::vector<std::uint8_t> file, int windowInfo);

// Every colour type and depth, plain and interlaced, with and without keys.
std::vector<NamedFile> PngSeedFiles();

}  // namespace tavistry::test
