// Reading a JPEG file's header, and decoding its pixels at full size or at
// 1/2, 1/4 or 1/8 of it with libjpeg's default parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/format/JpegScale.h"
#include "imaging/io/ByteSource.h"
#include "imaging/orientation/Orientation.h"

namespace tavistry {

// What the headers tell without decoding any pixels.
struct JpegHeader {
  std::int32_t width = 0;  // the frame header's, as the pixels are stored
  std::int32_t height = 0;
  bool grayscale = false;
  bool fourComponents = false;  // CMYK or YCCK
  bool progressive = false;
  // What the first APP1 "Exif" segment records; Upright without one.
  Orientation orientation = Orientation::Upright;
  // The ICC profile joined from the APP2 segments before the first scan
  // (JoinIccProfile); nothing without one.
  std::optional<std::vector<std::uint8_t>> iccProfile;
};

// The headers at the start of source, read as far as the first scan, with
// the EXIF orientation and the ICC profile they carry. Throws
// ImagingError (libjpeg's message number) when libjpeg rejects the header (a zero-byte
// file included: libjpeg's empty-input error), its fault telling why
// (JpegFaultOf), and what the source's reads throw. EXIF data never makes it
// fail.
JpegHeader ReadJpegHeader(const ByteSource& source);

// Decodes source, read again from its start in pieces, at scale and hands its
// rows, top to bottom, to sink. Grayscale
// files give 8-bit rows through libjpeg's one-pass quantiser (236 levels,
// Floyd-Steinberg) with the quantiser's gray table; four-component files
// (CMYK, YCCK) are converted to red, green and blue; every other file gives
// 24-bit blue, green, red. A file that is cut short decodes as far as libjpeg
// gets; that and libjpeg's other warnings about damaged data go to report.
// Throws ImagingError (libjpeg's message number) for what libjpeg rejects,
// ImagingError FileChanged when the header no longer says what opened (the
// header read when the picture was opened) says, what the source's reads
// throw, and whatever sink throws.
void DecodeJpegRows(const ByteSource& source, const JpegHeader& opened, JpegScale scale,
                    RowSink& sink, DecodeReport& report);

// The same decode into a whole Bitmap. Throws what DecodeJpegRows throws, and
// std::bad_alloc when the pixels would not fit the decode budget or memory.
Bitmap DecodeJpeg(const ByteSource& source, const JpegHeader& opened, JpegScale scale,
                  DecodeReport& report);

}  // namespace tavistry
