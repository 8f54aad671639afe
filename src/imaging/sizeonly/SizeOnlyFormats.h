// Icons and metafiles as Picture opens them: kinds that report a size, read
// from their headers, but have no pixels to draw; copying them fails.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The icon that source holds: the size of its directory's first entry, read
// now; the source is let go. Throws ImagingError (the fault's kind telling why)
// for a file that is no icon directory (a zero-byte file included), and what
// the source's reads throw.
std::unique_ptr<EncodedPicture> OpenIconPicture(std::unique_ptr<ByteSource> source);

// The Windows metafile (WMF, placeable or standard) or enhanced metafile (EMF)
// that source holds, sized at 96 pixels per inch from its header (a standard
// WMF's records walked); the source is let go. Throws ImagingError
// (the fault's kind telling why) for a file that is no such metafile, and what the
// source's reads throw.
std::unique_ptr<EncodedPicture> OpenWmfPicture(std::unique_ptr<ByteSource> source);
std::unique_ptr<EncodedPicture> OpenEmfPicture(std::unique_ptr<ByteSource> source);

}  // namespace tavistry
