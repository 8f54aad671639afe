// A still WebP picture decoded by libwebp's incremental decoder as the file
// is read, 64 KiB more at a time, each row handed on as soon as it is decoded, so
// that a picture that shrinks is reduced while its rows are still in the
// processor's cache.
#pragma once

#include <cstdint>

#include "WebpHeader.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The memory a decode of header's picture sets aside: libwebp's output (3
// bytes a pixel, 4 with alpha), and for a lossless picture the 32-bit pixels
// libwebp's lossless decoder holds besides.
std::uint64_t WebpStillDecodeBytes(const WebpHeader& header);

// Hands the rows of the still picture in source, whose header is header, to
// sink, top to bottom, at 24 bits (BGR), alpha blended over white. A file that
// ends before its picture does gives the rows decoded from it, white rows
// below them, and a DataEndsEarly warning in report. Throws ImagingError:
// OutOfMemory when WebpStillDecodeBytes exceeds the file's decode budget
// (before anything is set aside), DamagedData or Unsupported for what libwebp
// refuses; std::bad_alloc, what the source's reads throw, and what sink
// throws.
void DecodeWebpStill(const ByteSource& source, const WebpHeader& header, RowSink& sink,
                     DecodeReport& report);

}  // namespace tavistry
