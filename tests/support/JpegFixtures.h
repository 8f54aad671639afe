// JPEG files made by libjpeg for tests and fuzzing seeds, and libjpeg's own
// decode of a file to compare against.
#pragma once

// jpeglib.h needs size_t and FILE declared before it; it brings the message
// numbers (JERR_...) that error texts carry.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/NamedFile.h"

namespace tavistry::test {

// How a fixture file is stored.
enum class JpegLayout {
  Ycc420,            // baseline, 4:2:0 chroma
  Ycc444,            // baseline, no subsampling
  Progressive420,    // progressive, 4:2:0 chroma
  Gray,              // baseline, one component
  ProgressiveGray,   // progressive, one component
  RestartIntervals,  // baseline 4:2:0 with a restart marker every MCU row
  ArithmeticCoded,   // arithmetic instead of Huffman coding
};

// A deterministic picture of width x height with gradients and fine detail,
// encoded in layout at quality.
std::vector<std::uint8_t> MakeJpeg(int width, int height, JpegLayout layout, int quality = 90);

// A flat picture of one four-component colour, stored as CMYK or (ycck) YCCK,
// with or without the Adobe marker that tells readers the values are inverted.
std::vector<std::uint8_t> MakeFourComponentJpeg(int width, int height, const std::uint8_t cmyk[4],
                                                bool ycck, bool adobeMarker);

// file with the frame header's width and height replaced; the rest is kept.
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> file, int width, int height);

// jpeg with a segment of marker (0xE1 for APP1, 0xE2 for APP2 ...) and
// payload inserted right after its start marker.
std::vector<std::uint8_t> WithJpegSegment(const std::vector<std::uint8_t>& jpeg,
                                          std::uint8_t marker,
                                          const std::vector<std::uint8_t>& payload);

// file with the frame header's sample precision replaced.
std::vector<std::uint8_t> WithPrecision(std::vector<std::uint8_t> file, int precision);

// What libjpeg itself produces for file at 1/scaleDenominator with its default
// parameters: red, green, blue for colour files; for grayscale files the
// indices of the one-pass quantiser (236 colours) and its gray table.
struct ReferenceDecode {
  int width = 0;
  int height = 0;
  int components = 0;                 // 3 (RGB) or 1 (quantised gray index)
  std::vector<std::uint8_t> samples;  // rows of width * components bytes
  std::vector<std::uint8_t> grayTable;
};
ReferenceDecode DecodeWithLibjpeg(const std::vector<std::uint8_t>& file, int scaleDenominator);

// A small set of JPEG files covering the layouts above, for fuzzing seeds.
std::vector<NamedFile> JpegSeedFiles();

}  // namespace tavistry::test
