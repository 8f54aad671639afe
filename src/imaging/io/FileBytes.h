// The bytes of a picture held in memory (standard input, an encoded sheet):
// decoders read them through a MemorySource.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap/LargeBuffer.h"

namespace tavistry {

// An in-memory copy of a file. Its growth leaves new bytes uninitialised (a
// read fills them anyway) and a large one sits on huge pages, so reading a
// camera file costs no memset and few faults.
using FileBytes = std::vector<std::uint8_t, LargeBufferAllocator<std::uint8_t>>;

}  // namespace tavistry
