// A BMP picture's life: headers checked at load, rows read on demand.
#include "BmpPicture.h"

#include <memory>
#include <utility>

#include "imaging/bmp/BmpFormat.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenBmpPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<BmpPicture>(std::move(source));
}

BmpPicture::BmpPicture(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), layout_(ReadBmpLayout(*source_)) {}

void BmpPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  DecodeBmpRows(*source_, layout_, sink, report);
}

void BmpPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  destination = DecodeBmp(*source_, layout_, report);
}

}  // namespace tavistry
