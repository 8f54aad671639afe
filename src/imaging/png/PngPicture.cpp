// A PNG picture's life: chunks checked at load, pixels decoded on demand.
#include "PngPicture.h"

#include <memory>
#include <utility>

#include "PngDecoder.h"
#include "imaging/orientation/ExifOrientation.h"
#include "imaging/png/PngFormat.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenPngPicture(FileBytes file) {
  return std::make_unique<PngPicture>(std::move(file));
}

PngPicture::PngPicture(FileBytes file) : file_(std::move(file)), scan_(ReadPngChunks(file_)) {}

Orientation PngPicture::recordedOrientation() const noexcept {
  return scan_.exif ? ReadExifOrientation(*scan_.exif) : Orientation::Upright;
}

void PngPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  DecodePngRows(scan_, sink, report);
}

void PngPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  destination = DecodePng(scan_, report);
}

}  // namespace tavistry
