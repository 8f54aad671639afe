// The check of a PNG file's chunk list before libpng sees any of it: the
// signature, the header with the decoder's own error texts, the order of the
// chunks that shape the decoded pixels, how much image data there is, and
// where the EXIF data and the ICC profile lie. Only the chunks' frames and the header's payload
// are read; the rest of the file is passed over.
#pragma once

#include <cstdint>
#include <optional>

#include "PngChunkWalk.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The fields of the IHDR chunk, as stored.
struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bitDepth = 0;
  std::uint8_t colourType = 0;
  std::uint8_t compressionMethod = 0;
  std::uint8_t filterMethod = 0;
  std::uint8_t interlaceMethod = 0;

  friend bool operator==(const PngHeader&, const PngHeader&) = default;
};

// How far a check goes.
enum class PngScanExtent {
  Header,  // up to the first IDAT chunk: what opening a picture needs
  Whole,   // up to IEND or the end of the data: what decoding it needs
};

// What a check found. imageDataBytes and reachedEnd are complete only for the
// whole chunk list.
struct PngChunkScan {
  PngHeader header;
  std::uint64_t imageDataBytes = 0;  // the IDAT payloads' total size
  std::uint64_t fileBytes = 0;       // the whole file's size
  bool reachedEnd = false;           // false when the data ends before IEND
  // The first eXIf chunk met, where the orientation is recorded.
  std::optional<PngChunk> exif;
  // The first iCCP chunk before the image data, which holds the ICC profile.
  std::optional<PngChunk> iccProfile;
};

// Whether a chunk of type shapes the decoded pixels of a file with header:
// the image data, the palette of an indexed file (colour files may carry a
// suggested one), and the transparency of a file without an alpha channel.
bool PngChunkKeptForPixels(std::uint32_t type, const PngHeader& header);

// Walks the chunks of source in file order as far as extent says, reading
// their frames and only the payload of IHDR. Throws ImagingError with the
// header texts ("PNG LoadStream: Not PNG Format", "Read Header(PNG): ...")
// or, for any other fault of the chunk list, "Read Image (PNG): Read Error";
// its fault names the field at fault, or tells that the data ends inside the
// header or before any image data. Checksums are not looked at. Throws what
// the source's reads throw.
PngChunkScan ScanPngChunks(const ByteSource& source, PngScanExtent extent);

}  // namespace tavistry
