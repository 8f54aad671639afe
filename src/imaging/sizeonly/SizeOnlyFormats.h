// Icons and metafiles as Picture opens them: kinds that report a size, read
// from their headers, but have no pixels to draw; copying them fails.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

// The icon held in file: the size of its directory's first entry. Throws
// ImagingError "アイコンイメージが不正です" for bytes that are no icon
// directory (a zero-byte file included).
std::unique_ptr<EncodedPicture> OpenIconPicture(FileBytes file);

// The Windows metafile (WMF, placeable or standard) or enhanced metafile (EMF)
// held in file, sized at 96 pixels per inch. Throws ImagingError
// "メタファイルが不正です" for bytes that are no such metafile.
std::unique_ptr<EncodedPicture> OpenWmfPicture(FileBytes file);
std::unique_ptr<EncodedPicture> OpenEmfPicture(FileBytes file);

}  // namespace tavistry
