// The upright copy every format gets unless it has a better one: the stored
// rows streamed into their upright places.
#include "imaging/format/EncodedPicture.h"

#include "imaging/format/DecodeBudget.h"
#include "imaging/orientation/UprightBitmap.h"

namespace tavistry {

void EncodedPicture::copyUprightTo(Bitmap& destination, Orientation orientation,
                                   DecodeReport& report) {
  UprightBitmapFromRows upright(orientation, DecodeBudget(fileBytes()));
  streamTo(upright, report);
  destination = upright.take();
}

}  // namespace tavistry
