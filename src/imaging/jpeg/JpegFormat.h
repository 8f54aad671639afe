// JPEG files as Picture opens them: the header read now (the markers up to
// the first scan, the APP1 "Exif" segment among them), the pixels decoded
// through libjpeg at the chosen scale when they are first needed, the file
// read again in pieces (grayscale files through the one-pass quantiser with
// 236 levels).
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The JPEG picture that source holds, its header read (a zero-byte file is a
// 0 x 0 picture that fails once it is asked for a reduced size or its
// pixels); the picture keeps the source to decode from. Throws ImagingError
// (with libjpeg's message number) for a header that libjpeg rejects, and what the source's
// reads throw.
std::unique_ptr<EncodedPicture> OpenJpegPicture(std::unique_ptr<ByteSource> source);

}  // namespace tavistry
