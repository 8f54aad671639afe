// Streaming where the orientation allows it, gathering whole where it does not.
#include "imaging/orientation/UprightRows.h"

#include "imaging/bitmap/BitmapRows.h"
#include "imaging/orientation/MirroredRows.h"
#include "imaging/orientation/UprightBitmap.h"

namespace tavistry {

void SendUprightRows(Orientation orientation, std::uint64_t maxBytes, const StoredRows& sendStored,
                     RowSink& sink) {
  switch (orientation) {
    case Orientation::Upright:
      sendStored(sink);
      return;
    // A mirrored picture still streams: MirroredRows sits between the stored rows and sink,
    // reversing each row as it passes, so no whole bitmap is gathered.
    case Orientation::MirrorLeftRight: {
      MirroredRows mirrored(sink);
      sendStored(mirrored);
      return;
    }
    // Every other orientation gathers the upright picture whole, at most maxBytes, and sends its
    // rows on only after sendStored has returned.
    default: {
      UprightBitmapFromRows upright(orientation, maxBytes);
      sendStored(upright);
      SendRows(upright.take(), sink);
      return;
    }
  }
}

}  // namespace tavistry
