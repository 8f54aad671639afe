// Reading a whole file into memory: decoders work on bytes, never on open files.
#pragma once

#include <string>

#include "imaging/FileBytes.h"

namespace tavistry {

// The bytes of the regular file at path (UTF-8), read-only; the file is closed
// before returning. Throws ImagingError "ファイル %s は開けません" when the file
// cannot be opened or read, std::bad_alloc when it does not fit in memory.
FileBytes ReadFileContents(const std::string& path);

}  // namespace tavistry
