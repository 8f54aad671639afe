// Opening icons and metafiles: their size from the header, and the failure of
// any copy of their pixels.
#include "SizeOnlyPicture.h"

#include <memory>
#include <string>
#include <string_view>

#include "IconSize.h"
#include "MetafileSize.h"
#include "imaging/ImagingError.h"
#include "imaging/sizeonly/SizeOnlyFormats.h"

namespace tavistry {
namespace {

// The class a copy's destination is named by in the copy failure.
constexpr std::string_view kBitmapClassName = "TBitmap";

}  // namespace

std::unique_ptr<EncodedPicture> OpenIconPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<SizeOnlyPicture>(ReadIconSize(*source), "TIcon", PictureFormat::Icon);
}

std::unique_ptr<EncodedPicture> OpenWmfPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<SizeOnlyPicture>(ReadWmfSize(*source), "TMetafile", PictureFormat::Wmf);
}

std::unique_ptr<EncodedPicture> OpenEmfPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<SizeOnlyPicture>(ReadEmfSize(*source), "TMetafile", PictureFormat::Emf);
}

void SizeOnlyPicture::streamTo(RowSink&, DecodeReport&) const {
  throwCannotCopy();
}

void SizeOnlyPicture::copyTo(Bitmap&, DecodeReport&) {
  throwCannotCopy();
}

void SizeOnlyPicture::throwCannotCopy() const {
  throw ImagingError(std::string(className_) + " を " + std::string(kBitmapClassName) +
                         " に代入することはできません",
                     {ImagingFailure::NoPixels, format_});
}

}  // namespace tavistry
