// HEIC, HEIF and AVIF files as Picture opens them: the boxes read at load,
// the primary image (with the rotation, mirroring and crop its file declares)
// decoded by libheif each time its pixels are asked for, the file read again
// through the picture's source.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The HEIF picture that source holds (HEVC, AV1 or any codec libheif
// decodes), its boxes read up to the primary image's size and colour
// description, no pixels decoded; the picture keeps the source to decode
// from. OpenAvifPicture is the same reader for files named .avif: only the
// format its failures name differs. Throws ImagingError (EmptyFile,
// WrongFormat, HeaderEndsEarly, DataEndsEarly for a file cut in its images'
// data, DamagedHeader, Unsupported, UnsupportedCodec, OutOfMemory for a side
// beyond libheif's limit), and what the source's reads throw.
std::unique_ptr<EncodedPicture> OpenHeifPicture(std::unique_ptr<ByteSource> source);
std::unique_ptr<EncodedPicture> OpenAvifPicture(std::unique_ptr<ByteSource> source);

}  // namespace tavistry
