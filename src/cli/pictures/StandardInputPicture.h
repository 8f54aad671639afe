// Reading a picture from a stream that can be read only once (standard
// input): its kind is told from its first bytes before the rest is read, and
// the rest is read in pieces, never beyond what memory can hold.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/io/FileBytes.h"

namespace tavistry {

// Reads the picture from the open descriptor to its end; descriptor stays
// open. Data whose first bytes tell no kind with pixels (JPEG, PNG, BMP, WebP, HEIF, AVIF) fails
// at once, without reading on: ImagingError with the fault that loading it from
// memory would give (EmptyFile for no data at all). Data beyond limit bytes
// fails as OutOfMemory once that much is read; a read that fails throws
// ImagingError (CannotRead, with errno), naming the data by name.
FileBytes ReadPictureStream(int descriptor, const std::string& name, std::uint64_t limit);

// The limit for a picture held in memory: half the memory available now, since
// loading it copies it once more.
std::uint64_t HeldPictureLimit();

}  // namespace tavistry
