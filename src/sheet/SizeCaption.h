// The figures that report the size of an encoded sheet: whole kilobytes
// rounded up, grouped in threes with the caller's thousands separator. Each
// front end words the caption around them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavistry {

// (byteCount div 1024) + 1: one is added even for an exact multiple of 1024,
// so 102400 bytes are 101 KB and no data at all is 1 KB.
std::uint64_t CaptionKilobytes(std::uint64_t byteCount) noexcept;

// value in decimal digits grouped in threes from the right, e.g. 1465000 with
// "," gives "1,465,000". An empty separator groups nothing.
std::string GroupThousands(std::uint64_t value, std::string_view separator);

}  // namespace tavistry
