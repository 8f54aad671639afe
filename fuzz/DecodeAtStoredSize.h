// The check a format's fuzz target makes of a picture that opened: a picture
// with pixels decodes to exactly the size its header gave, every byte of it
// written. Pictures larger than PictureLimit.h allows are skipped.
#pragma once

#include <cstdlib>

#include "EveryPixelByte.h"
#include "PictureLimit.h"
#include "imaging/format/EncodedPicture.h"

namespace tavistry::fuzz {

inline void DecodeAtStoredSize(EncodedPicture& picture) {
  const PictureSize stored = picture.storedSize();
  if (stored.width <= 0 || stored.height <= 0)
    std::abort();  // these readers refuse a picture without pixels at open
  if (TooLargeToDecode(stored))
    return;
  Bitmap bitmap;
  DecodeReport warnings;
  picture.copyTo(bitmap, warnings);
  if (bitmap.width() != stored.width || bitmap.height() != stored.height)
    std::abort();
  ReadEveryPixelByte(bitmap);
}

}  // namespace tavistry::fuzz
