// A BMP picture's life: headers checked at load, rows read on demand.
#include "BmpPicture.h"

#include <memory>
#include <utility>

#include "imaging/bmp/BmpFormat.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenBmpPicture(FileBytes file) {
  return std::make_unique<BmpPicture>(std::move(file));
}

BmpPicture::BmpPicture(FileBytes file) : file_(std::move(file)), layout_(ReadBmpLayout(file_)) {}

void BmpPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  DecodeBmpRows(file_, layout_, sink, report);
}

void BmpPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  destination = DecodeBmp(file_, layout_, report);
}

}  // namespace tavistry
