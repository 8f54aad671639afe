// How much memory a decode may set aside, judged by what its file can justify:
// a generous multiple of the file's size, a floor that any file may have, and
// never more than the memory available when the decode starts. It bounds the
// whole bitmaps that some paths still decode into and libjpeg's own working
// memory, and is checked before anything of that size is allocated.
#pragma once

#include <cstdint>

namespace tavistry {

// The budget of a decode of a fileBytes-byte file when availableBytes of
// memory are available.
std::uint64_t DecodeBudget(std::uint64_t fileBytes, std::uint64_t availableBytes) noexcept;

// The same with the memory available now (AvailableMemory).
std::uint64_t DecodeBudget(std::uint64_t fileBytes);

// What the system could give this process now without swapping: MemAvailable
// of /proc/meminfo, else the free physical pages. Read afresh on each call.
std::uint64_t AvailableMemory();

}  // namespace tavistry
