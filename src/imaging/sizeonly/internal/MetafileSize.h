// The size of a Windows metafile (WMF) or enhanced metafile (EMF), read from
// its header; the drawing itself is never interpreted.
#pragma once

#include "imaging/format/PictureSize.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// Placeable WMF: the bounding box converted from its units per inch to pixels
// at 96 per inch. Standard WMF: the extent of the first window-extent record
// (0 x 0 when there is none). Throws ImagingError (by its fault) when
// the source is no metafile (a zero-byte file included), and what the
// source's reads throw.
PictureSize ReadWmfSize(const ByteSource& source);

// The header's frame (in hundredths of a millimetre) converted to pixels at 96
// per inch. Throws ImagingError (by its fault) when the source is no
// enhanced metafile, and what the source's reads throw.
PictureSize ReadEmfSize(const ByteSource& source);

}  // namespace tavistry
