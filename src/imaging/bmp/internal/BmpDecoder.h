// Decoding a BMP file with our own reader, row by row or into a Bitmap:
// palettes, 16/32-bit masks, OS/2 and Windows headers, both row orders, RLE4
// and RLE8. The headers are read when the picture is opened, the rows where
// they lie in the file when they are decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/PixelFormat.h"
#include "imaging/bitmap/Rgb.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// What a file's headers say, once checked: enough to decode its rows later.
struct BmpLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows, always positive (0 for a zero-byte file)
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = 0;      // as stored: 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  std::optional<ChannelMasks> masks;  // bit fields; default masks otherwise
  std::vector<Rgb> colourTable;
  std::size_t pixelDataOffset = 0;

  friend bool operator==(const BmpLayout&, const BmpLayout&) = default;
};

// Reads and checks the headers, masks and colour table at the start of
// source, and that a file of its size may claim that many pixels. A zero-byte
// file gives a 0 x 0 layout. Throws ImagingError with the decoder's error
// texts (a size the file cannot justify is an OutOfMemory fault with that
// size), and what the source's reads throw.
BmpLayout ReadBmpLayout(const ByteSource& source);

// Hands the rows of source, which layout describes, to sink, top to bottom
// whatever their order in the file: 1, 4, 8, 16, 24 or 32 bits per pixel as
// stored, with the colour table or channel masks, and RLE data expanded to
// 24 bits. Pixels the data does not reach are zero, with a DataEndsEarly
// warning in report; a zero-byte file gives no rows and a NoPixels warning.
// Plain rows are read in bands of about a piece, RLE data whole. Throws what
// the source's reads throw, std::bad_alloc, and what sink throws.
void DecodeBmpRows(const ByteSource& source, const BmpLayout& layout, RowSink& sink,
                   DecodeReport& report);

// The whole picture into a Bitmap, as DecodeBmpRows reads it, with its
// warnings to report. Throws what DecodeBmpRows throws, and std::bad_alloc
// beyond the decode budget.
Bitmap DecodeBmp(const ByteSource& source, const BmpLayout& layout, DecodeReport& report);

}  // namespace tavistry
