// The ICC profile a PNG file carries in its iCCP chunk: a name, a zero byte,
// the compression method (0, deflate) and the profile as a zlib stream.
#pragma once

#include <cstdint>
#include <vector>

#include "PngChunkWalk.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// No profile in use is anywhere near this; it is what a JPEG file's profile
// segments can hold at most (255 of 65519 bytes), so no profile is kept from
// one format that the other could carry whole.
inline constexpr std::size_t kLargestIccProfileBytes = 255 * 65519;

// The profile of the iCCP chunk, whose payload source holds, inflated as far
// as the size its header declares (at most kLargestIccProfileBytes): a
// profile that cannot be inflated, or a chunk with no zero byte after the name
// or another compression method, gives what could be had of it, possibly
// nothing, which the colour planner then sets aside as damaged. Never throws
// for bad bytes; throws what the source's reads throw and std::bad_alloc.
std::vector<std::uint8_t> ReadPngIccProfile(const ByteSource& source, const PngChunk& chunk);

}  // namespace tavistry
