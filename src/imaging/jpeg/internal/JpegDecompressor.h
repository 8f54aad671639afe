// One libjpeg decompressor with its error trap: every libjpeg call runs behind
// the setjmp boundary of LibjpegBoundary.h, and the failure is thrown as a C++
// exception only after libjpeg's frames are gone.
#pragma once

#include <cstdint>
#include <optional>

#include "JpegMessages.h"
#include "JpegSourceManager.h"
#include "LibjpegBoundary.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

class JpegDecompressor {
 public:
  // Throws ImagingError when libjpeg cannot even set up.
  JpegDecompressor();
  ~JpegDecompressor();
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;

  // The decompression parameters and state, for reading the header's fields
  // and setting the output parameters between the calls below.
  jpeg_decompress_struct& info() noexcept { return info_; }
  const jpeg_decompress_struct& info() const noexcept { return info_; }

  // The decode budget of the file whose header was read (DecodeBudget.h),
  // which is also libjpeg's limit for its own working memory.
  std::uint64_t budget() const noexcept { return budget_; }

  // Each call throws ImagingError with libjpeg's message
  // number when libjpeg rejects the data, its fault telling the kind
  // (JpegFaultOf). Warnings about damaged data are counted (reportWarnings).

  // Keeps the payload of every marker of that code before the first scan,
  // for reading from info().marker_list once the header is read. Call before
  // readHeader.
  void keepMarkers(int code);
  // Reads the header from the start of source, which must outlive the
  // decompressor, and sets the budget; the pixels are then read from it in
  // pieces as they are decoded. A file that is cut short reads as if it ended
  // with an end-of-image marker. A progressive or multi-scan file whose
  // coefficients exceed the budget fails in startDecompress (libjpeg's
  // "backing store" error). A read of source that fails throws its own error
  // from whichever call was reading.
  void readHeader(const ByteSource& source);
  void calculateOutputDimensions();
  void startDecompress();
  // Decodes up to maxLines output rows into rows; returns how many it wrote.
  JDIMENSION readScanlines(JSAMPARRAY rows, JDIMENSION maxLines);
  // Once every output row was read, reads the data after them up to the end
  // of the image, where libjpeg gives its last warnings (bytes where a marker
  // should be); they are counted with the others. The rows are out by then,
  // so an error here does not fail the decode: it counts as damaged data.
  void finishDecompress() noexcept;

  // Adds the damaged-data warnings libjpeg gave so far to report.
  void reportWarnings(DecodeReport& report) const;

 private:
  [[noreturn]] void throwLibjpegError(JpegStep step) const;

  jpeg_decompress_struct info_{};
  JpegErrorTrap trap_{};
  std::uint64_t budget_ = 0;
  const ByteSource* source_ = nullptr;
  std::optional<JpegSourceManager> sourceManager_;
};

}  // namespace tavistry
