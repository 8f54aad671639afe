// What a HEIF or AVIF file's failures are worded with besides libheif's own
// error: the format its name chose, its first bytes (what a refused file looks
// like) and the codec its ftyp brands promise (what a missing decoder is for).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/PictureFormat.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

struct HeifFileFacts {
  PictureFormat format = PictureFormat::Heif;  // Heif or Avif
  std::vector<std::uint8_t> firstBytes;
  std::string codec;  // "HEVC", "AV1", or empty when the brands do not tell
};

// The facts of the file source holds, opened as format. Reads the first
// bytes of source; throws what its readAt throws.
HeifFileFacts ReadHeifFileFacts(const ByteSource& source, PictureFormat format);

// The codec that the major or a compatible brand of the ftyp box at the start
// of bytes names: "HEVC" for the HEVC brands (heic, heix, hevc ...), "AV1"
// for avif and avis; empty when there is no such box or brand in bytes.
std::string CodecOfBrands(std::span<const std::uint8_t> bytes);

}  // namespace tavistry
