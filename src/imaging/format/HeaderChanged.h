// The failure of a picture whose header, read again when its pixels are
// decoded, no longer says what it said when the picture was opened: the file
// was rewritten in between, and its pixels would not be the picture whose
// size was recorded.
#pragma once

#include "imaging/PictureFormat.h"
#include "imaging/format/PictureSize.h"

namespace tavistry {

// Throws ImagingError (FileChanged, naming both sizes) for a picture of format
// whose header said opened and now says now.
[[noreturn]] void ThrowHeaderChanged(PictureFormat format, PictureSize opened, PictureSize now);

}  // namespace tavistry
