// PNG files as Picture opens them: the chunks up to the image data checked
// now, the pixels inflated through libpng each time they are asked for, the
// file read again in pieces, in the colour type's own layout with the file's
// transparency key.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The PNG picture that source holds, its signature, header and the chunks
// before the image data checked; the picture keeps the source to decode from.
// Throws ImagingError with the PNG reader's texts ("PNG LoadStream: Not PNG
// Format", "Read Header(PNG): ...", "Read Image (PNG): Read Error"), and what
// the source's reads throw.
std::unique_ptr<EncodedPicture> OpenPngPicture(std::unique_ptr<ByteSource> source);

}  // namespace tavistry
