// The size of a Windows metafile (WMF) or enhanced metafile (EMF), read from
// its header; the drawing itself is never interpreted.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/format/PictureSize.h"

namespace tavistry {

// Placeable WMF: the bounding box converted from its units per inch to pixels
// at 96 per inch. Standard WMF: the extent of the first window-extent record
// (0 x 0 when there is none). Throws ImagingError "メタファイルが不正です" when
// the bytes are no metafile (a zero-byte file included).
PictureSize ReadWmfSize(std::span<const std::uint8_t> file);

// The header's frame (in hundredths of a millimetre) converted to pixels at 96
// per inch. Throws ImagingError "メタファイルが不正です" when the bytes are no
// enhanced metafile.
PictureSize ReadEmfSize(std::span<const std::uint8_t> file);

}  // namespace tavistry
