// WebP files written by libwebp's own encoders for tests and fuzzing seeds:
// still pictures lossy and lossless, with and without alpha, animations
// through its animation encoder, and an ICC profile added by its mux library.
#pragma once

#include <cstdint>
#include <vector>

#include "support/NamedFile.h"

namespace tavistry::test {

// Pixels as libwebp's encoders take them: rows of red, green, blue, alpha.
struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// PatternBitmap's colours with an alpha of (x + 37 y) mod 256, so that a row
// of 256 pixels holds every alpha value; opaque when withAlpha is false.
RgbaPixels PatternRgba(int width, int height, std::uint32_t seed, bool withAlpha);

enum class WebpCoding { Lossy, Lossless };

// pixels as a still WebP file: lossy (quality 80) or lossless, through
// libwebp's RGBA encoders when withAlpha, else its RGB ones (alpha dropped).
std::vector<std::uint8_t> EncodeWebp(const RgbaPixels& pixels, WebpCoding coding, bool withAlpha);

// An animation of frames, each the whole canvas, 100 ms apart, made by
// libwebp's animation encoder, which stores each frame as the rectangle that
// changed (a first frame with transparent margins as its visible part only).
std::vector<std::uint8_t> EncodeWebpAnimation(const std::vector<RgbaPixels>& frames,
                                              WebpCoding coding);

// file with an ICCP chunk holding profile, added by libwebp's mux library
// (which writes the extended header that flags it).
std::vector<std::uint8_t> WithWebpIccProfile(const std::vector<std::uint8_t>& file,
                                             const std::vector<std::uint8_t>& profile);

// A lossless file of a few dozen bytes whose header claims width x height (at
// most 16384 a side) in the given bitstream version (0 is the only one), its
// data any bits.
std::vector<std::uint8_t> WebpLosslessHeader(std::uint32_t width, std::uint32_t height,
                                             std::uint32_t version = 0);

// A lossless file with ten bytes of its data spoilt just after its header,
// which libwebp refuses as damaged.
std::vector<std::uint8_t> WithSpoiltWebpData(std::vector<std::uint8_t> file);

// Lossy and lossless, with and without alpha, an animation, a tagged file and
// one whose alpha data its extended header does not announce, and a lossless
// one whose chunk is shorter than its data; an animation spoilt in its last
// frame.
std::vector<NamedFile> WebpSeedFiles();

}  // namespace tavistry::test
