// Opening icons and metafiles: their size from the header, and the failure of
// any copy of their pixels.
#include "SizeOnlyPicture.h"

#include <memory>

#include "IconSize.h"
#include "MetafileSize.h"
#include "imaging/ImagingError.h"
#include "imaging/sizeonly/SizeOnlyFormats.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenIconPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<SizeOnlyPicture>(ReadIconSize(*source), PictureFormat::Icon);
}

std::unique_ptr<EncodedPicture> OpenWmfPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<SizeOnlyPicture>(ReadWmfSize(*source), PictureFormat::Wmf);
}

std::unique_ptr<EncodedPicture> OpenEmfPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<SizeOnlyPicture>(ReadEmfSize(*source), PictureFormat::Emf);
}

void SizeOnlyPicture::streamTo(RowSink&, DecodeReport&) const {
  throwCannotCopy();
}

void SizeOnlyPicture::copyTo(Bitmap&, DecodeReport&) {
  throwCannotCopy();
}

void SizeOnlyPicture::throwCannotCopy() const {
  throw ImagingError({ImagingFailure::NoPixels, format_});
}

}  // namespace tavistry
