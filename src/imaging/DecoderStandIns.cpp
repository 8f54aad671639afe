// Stand-ins for the PNG and BMP readers, linked only while their sources are
// not yet in the tree, so that everything else builds and runs meanwhile.
#include "imaging/BmpDecoder.h"
#include "imaging/ImagingError.h"
#include "imaging/PngDecoder.h"

namespace tavistry {

#ifndef TAVISTRY_HAVE_PNG_DECODER
Bitmap DecodePng(std::span<const std::uint8_t>) {
  throw ImagingError("拡張子 .png の画像形式は処理できません");
}
#endif

#ifndef TAVISTRY_HAVE_BMP_DECODER
Bitmap DecodeBmp(std::span<const std::uint8_t>) {
  throw ImagingError("拡張子 .bmp の画像形式は処理できません");
}
#endif

}  // namespace tavistry
