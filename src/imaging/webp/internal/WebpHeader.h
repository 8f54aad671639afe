// What opening a WebP file reads: its RIFF signature, libwebp's features (the
// size, alpha, animation, lossless coding) and the ICC profile of its ICCP
// chunk, all before any pixel is decoded.
#pragma once

#include <cstdint>

#include "SourcePrefix.h"
#include "imaging/colour/ColourDescription.h"

namespace tavistry {

struct WebpHeader {
  std::int32_t width = 0;  // of an animation, its canvas
  std::int32_t height = 0;
  bool alpha = false;  // a still picture that carries an alpha channel
  bool animated = false;
  bool lossless = false;  // a still picture coded losslessly (VP8L)

  friend bool operator==(const WebpHeader&, const WebpHeader&) = default;
};

// Checks that prefix starts with "RIFF", a size and "WEBP", then reads the
// features of the file as libwebp's WebPGetFeatures gives them, the prefix
// grown until libwebp has what it needs (up to the frame header of a still
// picture, past the chunks before it). Throws ImagingError: EmptyFile,
// WrongFormat, HeaderEndsEarly, DamagedHeader, Unsupported; what the
// source's reads throw.
WebpHeader ReadWebpHeader(SourcePrefix& prefix);

// The ICC profile in the ICCP chunk of an extended file whose flags say it
// has one, as libwebp's demux library finds it, the prefix grown until the
// chunk is whole or the first frame begins; nothing where there is none or
// the chunks cannot be parsed (the pixels are read without it). Throws what
// the source's reads throw, std::bad_alloc.
ColourDescription ReadWebpColourDescription(SourcePrefix& prefix);

}  // namespace tavistry
