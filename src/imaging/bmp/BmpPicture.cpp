// A BMP picture's life: headers checked at load, rows read on demand.
#include "imaging/bmp/BmpPicture.h"

#include <utility>

#include "imaging/bmp/BmpDecoder.h"

namespace tavistry {

BmpPicture::BmpPicture(FileBytes file) : file_(std::move(file)), layout_(ReadBmpLayout(file_)) {}

Bitmap BmpPicture::pixels(DecodeReport& report) const {
  return DecodeBmp(file_, layout_, report);
}

void BmpPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  DecodeBmpRows(file_, layout_, sink, report);
}

}  // namespace tavistry
