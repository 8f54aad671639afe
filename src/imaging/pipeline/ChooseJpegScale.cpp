// The decode scale tried from the coarsest up, each tried by the size the
// picture reports at it, which its header alone tells.
#include "imaging/pipeline/ChooseJpegScale.h"

#include <array>

namespace tavistry {

void ChooseJpegScale(Picture& picture, std::int32_t targetWidth, std::int32_t targetHeight) {
  if (!picture.isJpeg())
    return;
  // The height is asked first, and the width only when the height reaches its
  // target: for a zero-byte file the height query is the one that fails.
  const auto fallsShort = [&] {
    return picture.height() < targetHeight || picture.width() < targetWidth;
  };
  constexpr std::array kFinerScales{JpegScale::Quarter, JpegScale::Half, JpegScale::Full};
  picture.setDecodeScale(JpegScale::Eighth);
  for (const JpegScale finer : kFinerScales) {
    if (!fallsShort())
      return;
    picture.setDecodeScale(finer);
  }
}

}  // namespace tavistry
