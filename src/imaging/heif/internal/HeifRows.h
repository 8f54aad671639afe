// A picture libheif decoded, handed on as our 24-bit rows: its interleaved
// red, green, blue (and alpha) turned blue first, alpha blended over white,
// eight rows at a time.
#pragma once

#include <libheif/heif.h>

#include "imaging/bitmap/RowSink.h"

namespace tavistry {

// Announces a Bgr24 picture of image's size to sink and hands it every row of
// image, 8-bit interleaved RGB, or RGBA when alpha is set, blending each
// pixel over white (AlphaOverWhiteRow) before it leaves. Throws std::bad_alloc
// and what sink throws.
void SendHeifRows(const heif_image& image, bool alpha, RowSink& sink);

}  // namespace tavistry
