// The size of an icon file, read from its directory without decoding any image.
#pragma once

#include "imaging/format/PictureSize.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The width and height of the directory's first entry (a stored 0 means 256).
// Throws ImagingError (by its fault) when the source is no icon
// directory (a zero-byte file included), and what the source's reads throw.
PictureSize ReadIconSize(const ByteSource& source);

}  // namespace tavistry
