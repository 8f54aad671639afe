// WebP files as Picture opens them, read by libwebp: the header and the ICC
// profile read now, the pixels decoded each time they are asked for, alpha
// blended over white; of an animation, its first frame.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The WebP picture that source holds, its RIFF header and libwebp's features
// checked and its ICC profile read; the picture keeps the source to decode
// from. Throws ImagingError (WrongFormat, EmptyFile, HeaderEndsEarly,
// DamagedHeader, Unsupported), and what the source's reads throw.
std::unique_ptr<EncodedPicture> OpenWebpPicture(std::unique_ptr<ByteSource> source);

}  // namespace tavistry
