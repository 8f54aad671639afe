// A PNG picture's life: chunks checked at load, pixels decoded on demand.
#include "imaging/png/PngPicture.h"

#include <utility>

#include "imaging/orientation/ExifOrientation.h"
#include "imaging/png/PngDecoder.h"

namespace tavistry {

PngPicture::PngPicture(FileBytes file) : file_(std::move(file)), scan_(ReadPngChunks(file_)) {}

Bitmap PngPicture::pixels(DecodeReport& report) const {
  return DecodePng(scan_, report);
}

Orientation PngPicture::orientation() const noexcept {
  return scan_.exif ? ReadExifOrientation(*scan_.exif) : Orientation::Upright;
}

void PngPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  DecodePngRows(scan_, sink, report);
}

}  // namespace tavistry
