// A walk over a PNG file's chunk list, before libpng sees any of it: it checks
// the signature and the header with the decoder's own error texts and finds
// the few chunks that shape the decoded pixels, and the EXIF data. Only the
// chunks' frames and the few payloads it reads are read; the rest of the file
// is passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// One chunk found by the walk: its four-letter type and where its payload
// lies in the file (cut short where the file ends inside it).
struct PngChunk {
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
};

// How far a walk goes.
enum class PngScanExtent {
  Header,  // up to the first IDAT chunk: what opening a picture needs
  Whole,   // up to IEND or the end of the data: what decoding it needs
};

// What a walk found. pixelChunks, imageDataBytes and reachedEnd are complete
// only for a whole walk.
struct PngChunkScan {
  PngHeader header;
  std::vector<PngChunk> pixelChunks;  // PLTE, tRNS and IDAT, in file order
  std::uint64_t imageDataBytes = 0;   // the IDAT payloads' total size
  std::uint64_t fileBytes = 0;        // the whole file's size
  bool reachedEnd = false;            // false when the data ends before IEND
  // The first eXIf chunk the walk met, where the orientation is recorded.
  std::optional<PngChunk> exif;
};

inline constexpr std::uint32_t PngChunkType(const char (&name)[5]) {
  return (std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(name[3])};
}

inline constexpr std::uint32_t kPngIhdr = PngChunkType("IHDR");
inline constexpr std::uint32_t kPngPlte = PngChunkType("PLTE");
inline constexpr std::uint32_t kPngTrns = PngChunkType("tRNS");
inline constexpr std::uint32_t kPngIdat = PngChunkType("IDAT");
inline constexpr std::uint32_t kPngIend = PngChunkType("IEND");
inline constexpr std::uint32_t kPngExif = PngChunkType("eXIf");

// Reads the chunks of source in file order as far as extent says, their frames
// and only the payload of IHDR. Throws ImagingError with the header texts
// ("PNG LoadStream: Not PNG Format", "Read Header(PNG): ...") or, for any
// other fault of the chunk list, "Read Image (PNG): Read Error"; its fault
// names the field at fault, or tells that the data ends inside the header or
// before any image data. Checksums are not looked at. Throws what the
// source's reads throw.
PngChunkScan ScanPngChunks(const ByteSource& source, PngScanExtent extent);

}  // namespace tavistry
