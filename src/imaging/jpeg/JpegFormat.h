// JPEG files as Picture opens them: the header read now, the pixels decoded
// through libjpeg at the chosen scale when they are first needed (grayscale
// files through the one-pass quantiser with 236 levels).
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

// The JPEG picture held in file, its header read (a zero-byte file is a 0 x 0
// picture that fails once it is asked for a reduced size or its pixels).
// Throws ImagingError "JPEG エラー #%d" for a header that libjpeg rejects.
std::unique_ptr<EncodedPicture> OpenJpegPicture(FileBytes file);

}  // namespace tavistry
