// Decoding encoded JPEG data again for showing it as it will be saved: full
// size, libjpeg's default quality settings, always 24 bits per pixel.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry {

// Decodes jpeg at full size into a 24-bit bitmap (rows blue, green, red) with
// libjpeg's defaults (fancy upsampling, the accurate integer inverse DCT) and
// block smoothing off, so the pixels are exactly what a viewer of the saved
// file gets. Grayscale data is widened to three equal channels. Throws
// ImagingError (libjpeg's message number) for data libjpeg rejects (empty data and
// four-component data included), std::bad_alloc when the pixels would not fit
// the decode budget or memory.
Bitmap DecodeJpegPreview(std::span<const std::uint8_t> jpeg);

}  // namespace tavistry
