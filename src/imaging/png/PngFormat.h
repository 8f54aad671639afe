// PNG files as Picture opens them: the chunk list checked now, the pixels
// inflated through libpng each time they are asked for, in the colour type's
// own layout with the file's transparency key.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

// The PNG picture held in file, its signature, header and chunk list checked.
// Throws ImagingError with the PNG reader's texts ("PNG LoadStream: Not PNG
// Format", "Read Header(PNG): ...", "Read Image (PNG): Read Error").
std::unique_ptr<EncodedPicture> OpenPngPicture(FileBytes file);

}  // namespace tavistry
