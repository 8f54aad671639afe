// A PNG picture's life: chunks checked at load, pixels decoded on demand.
#include "imaging/decode/PngPicture.h"

#include <utility>

#include "imaging/decode/PngDecoder.h"

namespace tavistry {

PngPicture::PngPicture(FileBytes file) : file_(std::move(file)), scan_(ReadPngChunks(file_)) {}

Bitmap PngPicture::pixels() const {
  return DecodePng(scan_);
}

void PngPicture::streamTo(RowSink& sink) const {
  DecodePngRows(scan_, sink);
}

}  // namespace tavistry
