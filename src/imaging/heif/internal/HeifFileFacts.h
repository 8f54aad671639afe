// What a HEIF or AVIF file's failures are worded with besides libheif's own
// error: the format its name chose, its first bytes (what a refused file looks
// like), the codec its ftyp brands promise (what a missing decoder is for) and
// whether it ends inside one of its boxes (a file cut short).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/PictureFormat.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// Where a file ends among its top-level boxes (ftyp, meta, mdat ...).
enum class HeifEnding {
  Whole,        // after its last box, or where its boxes cannot be told apart
  InHeader,     // inside a box, before the meta box that describes its images is whole
  InImageData,  // inside a box after the whole meta box: in its images' data
};

struct HeifFileFacts {
  PictureFormat format = PictureFormat::Heif;  // Heif or Avif
  std::vector<std::uint8_t> firstBytes;
  bool startsWithFtyp = false;  // the first box is an ftyp box
  std::string codec;            // "HEVC", "AV1", or empty when the brands do not tell
  // A brand of a layout newer than the first libheif releases read ("mif3"),
  // empty when the brands name none: where libheif cannot read the file, this
  // is why.
  std::string newerLayoutBrand;
  HeifEnding ending = HeifEnding::Whole;
};

// The facts of the file source holds, opened as format. Reads the first
// bytes of source and the header of each top-level box; throws what its
// readAt throws.
HeifFileFacts ReadHeifFileFacts(const ByteSource& source, PictureFormat format);

// Where the file source holds ends among its top-level boxes, judged from
// their headers alone (the first few dozen boxes; real files have four or so).
HeifEnding HeifEndingOf(const ByteSource& source);

// The codec that the major or a compatible brand of the ftyp box at the start
// of bytes names: "HEVC" for the HEVC brands (heic, heix, hevc ...), "AV1"
// for avif and avis; empty when there is no such box or brand in bytes.
std::string CodecOfBrands(std::span<const std::uint8_t> bytes);

// The brand among the major and compatible brands of that ftyp box that
// names a newer layout (mif3: the low-overhead layout, a 'mini' box in place
// of the meta box); empty when there is none.
std::string NewerLayoutBrandOf(std::span<const std::uint8_t> bytes);

}  // namespace tavistry
