// A BMP picture's life: headers checked at load, read again and rows read on
// demand.
#include "BmpPicture.h"

#include <memory>
#include <utility>

#include "imaging/bmp/BmpFormat.h"
#include "imaging/format/HeaderChanged.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenBmpPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<BmpPicture>(std::move(source));
}

// layout_ can read *source_ here only because source_ is declared before layout_, so it is moved
// in first; swapping the declarations would read through an empty pointer.
BmpPicture::BmpPicture(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), layout_(ReadBmpLayout(*source_)) {}

void BmpPicture::requireSameLayout() const {
  // The defaulted == compares every field, colour table and pixel offset included, though only the
  // sizes are reported.
  const BmpLayout now = ReadBmpLayout(*source_);
  if (now != layout_) {
    ThrowHeaderChanged(PictureFormat::Bmp, {layout_.width, layout_.height},
                       {now.width, now.height});
  }
}

void BmpPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  // Checked before any row is read, so rows are never decoded with a layout the file no longer
  // has.
  requireSameLayout();
  DecodeBmpRows(*source_, layout_, sink, report);
}

void BmpPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  requireSameLayout();
  destination = DecodeBmp(*source_, layout_, report);
}

}  // namespace tavistry
