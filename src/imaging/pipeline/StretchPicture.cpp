// Stretching a picture: streamed into the reduction where StretchBitmap would
// only reduce, the whole-bitmap way everywhere else, and also where the
// streamed reduction cannot have its work memory, so that the result is always
// StretchBitmap's.
#include "imaging/pipeline/StretchPicture.h"

#include "imaging/resample/StreamedReduction.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

Bitmap CopyAndStretch(Picture& picture, std::int32_t width, std::int32_t height) {
  Bitmap bitmap;
  picture.copyTo(bitmap);
  StretchBitmap(&bitmap, width, height);
  return bitmap;
}

}  // namespace

Bitmap StretchPicture(Picture& picture, std::int32_t width, std::int32_t height,
                      std::pmr::memory_resource& workMemory) {
  if (CanStreamReduction(picture.width(), picture.height(), width, height)) {
    try {
      StreamedReduction reduction(width, height, workMemory);
      picture.streamTo(reduction);
      return reduction.take();
    } catch (const StreamedReduction::NoWorkMemory&) {
      // StretchBitmap resizes without resampling where it has no work memory.
    }
  }
  return CopyAndStretch(picture, width, height);
}

}  // namespace tavistry
