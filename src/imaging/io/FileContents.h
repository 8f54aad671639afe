// Reading a whole file into memory: decoders work on bytes, never on open files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/bitmap/LargeBuffer.h"

namespace tavistry {

// The in-memory copy of a file. Its growth leaves new bytes uninitialised (a
// read fills them anyway) and a large one sits on huge pages, so reading a
// camera file costs no memset and few faults.
using FileBytes = std::vector<std::uint8_t, LargeBufferAllocator<std::uint8_t>>;

// The bytes of the regular file at path (UTF-8), read-only; the file is closed
// before returning. Throws ImagingError "ファイル %s は開けません" (CannotRead,
// with errno) when the file cannot be opened or read, std::bad_alloc when it
// does not fit in memory.
FileBytes ReadFileContents(const std::string& path);

// Everything left to read from the open descriptor fd (standard input, say),
// which stays open. Throws ImagingError as ReadFileContents does, naming the
// data by name, when a read fails; std::bad_alloc.
FileBytes ReadRemainingContents(int fd, const std::string& name);

}  // namespace tavistry
