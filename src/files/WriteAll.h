// The one loop that writes a whole buffer to a file descriptor, going on after
// short writes and interrupted calls: saved files and standard output alike
// go through it.
#pragma once

#include <cstdint>
#include <span>

namespace tavistry {

// Writes all of data to descriptor at its current offset. Returns 0, or the
// errno of the first failure (the bytes before it may have been written).
int WriteAll(int descriptor, std::span<const std::uint8_t> data) noexcept;

}  // namespace tavistry
