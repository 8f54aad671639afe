// A picture decoded straight into the size it is shown at: the one place that
// knows when a picture's rows can stream from its decoder into the reduction
// and when the whole picture has to be decoded first.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <stop_token>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/decode/Picture.h"

namespace tavistry {

// Where the rows a picture streams into its reduction are reduced.
enum class RowThreads : std::uint8_t {
  // On the thread that decodes them.
  One,
  // On a second thread beside the decode (RowsOnSecondThread): for a picture
  // drawn while a core is free. The same bits as One.
  Two,
};

// The picture, at its current decode scale, brought to width x height (each
// at least 1) exactly as copying it into a Bitmap and StretchBitmap on that
// copy would bring it: 24 bits per pixel, with its transparency key. A picture
// at least two pixels on each side that shrinks or keeps its size on both
// axes is decoded straight into the reduction and never held whole; every
// other one (thin, enlarged) is copied whole first. An empty picture comes
// back as the copy gives it. The streamed reduction takes its work tables from
// workMemory before the picture is decoded; without them the picture goes the
// whole-bitmap way too. Either way it is decoded once, and the damage it goes
// past is counted once in picture.warnings(). Once stop is requested it gives
// up with DecodeStopped: before decoding, or between two batches of streamed
// rows (a picture copied whole is not interrupted). Streamed rows are
// reduced where threads says. Throws what Picture::copyTo throws.
Bitmap StretchPicture(Picture& picture, std::int32_t width, std::int32_t height,
                      std::pmr::memory_resource& workMemory = *std::pmr::new_delete_resource(),
                      std::stop_token stop = {}, RowThreads threads = RowThreads::One);

}  // namespace tavistry
