// HEIC and AVIF files written by libheif's own encoders (x265 for HEVC, aom for
// AV1) for tests, fuzzing seeds and benchmark inputs, a grid of HEVC tiles put
// together here (libheif 1.15 writes no grid), and libheif's own decode of a
// file to compare against.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/NamedFile.h"

namespace tavistry::test {

enum class HeifCodec { Hevc, Av1 };

// The code points of an nclx colour box.
struct HeifNclx {
  std::uint16_t primaries = 1;
  std::uint16_t transfer = 13;
  std::uint16_t matrix = 6;
  bool fullRange = true;
};

struct HeifRecipe {
  int width = 16;
  int height = 16;
  HeifCodec codec = HeifCodec::Hevc;
  int bitDepth = 8;    // 8, or 10 for high dynamic range
  bool alpha = false;  // an alpha plane in which every value turns up
  bool lossless = false;
  int orientation = 1;            // an EXIF orientation, written as irot and imir boxes
  std::optional<HeifNclx> nclx;   // an nclx colour box
  std::vector<std::uint8_t> icc;  // a prof colour box, when not empty
  int quality = 90;
};

// A recipe of that size and codec, 8 bits, without alpha, upright, with no
// colour box.
HeifRecipe MakeHeifRecipe(int width, int height, HeifCodec codec = HeifCodec::Hevc);

// The samples WriteHeif encodes: interleaved red, green, blue (and alpha),
// row-major, at the recipe's depth. Four quadrants of clearly different
// colours (red, green, blue, white from the top left, clockwise then the
// bottom right last), each with a fine ramp so that rows and columns differ;
// alpha runs through every value of the depth in order.
std::vector<std::uint16_t> HeifPatternSamples(const HeifRecipe& recipe);

// The recipe's pattern encoded by libheif. Aborts the test program when the
// encoder is missing or refuses.
std::vector<std::uint8_t> WriteHeif(const HeifRecipe& recipe);

// A HEIC file whose primary image is a grid of columns x rows HEVC tiles of
// tileWidth x tileHeight, cropped to width x height, as phones store their
// photographs; each tile encoded by x265 through libheif from a smooth
// photograph-like picture that seed varies.
std::vector<std::uint8_t> WriteHeifGrid(int width, int height, int tileWidth, int tileHeight,
                                        int quality, unsigned seed = 1);

// What libheif itself decodes a file's primary image to, transformations
// applied: 8-bit interleaved RGB, or RGBA for a picture with alpha; with
// highBits the same at the file's own depth (RRGGBB(AA), little-endian
// 16-bit samples).
struct HeifReferenceDecode {
  int width = 0;
  int height = 0;
  int channels = 0;                    // 3 or 4
  std::vector<std::uint16_t> samples;  // rows of width * channels samples
};
HeifReferenceDecode DecodeWithLibheif(const std::vector<std::uint8_t>& file, bool highBits = false);

// file with the sides of every ispe box (the sizes its images claim)
// replaced.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> file, std::uint32_t width,
                                          std::uint32_t height);

// The byte offset of the first box of type (4 letters) in file, its size field
// first; aborts when there is none.
std::size_t HeifBoxOffset(const std::vector<std::uint8_t>& file, const char* type);

// HEIC and AVIF files of every kind above, small, for the fuzz targets.
std::vector<NamedFile> HeifSeedFiles();

}  // namespace tavistry::test
