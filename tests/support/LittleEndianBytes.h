// Files spelled out field by field for tests: each field a value and its width
// in bytes, stored little-endian as the Windows formats keep their headers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavistry::test {

// The fields in order; each is a {value, width in bytes} pair, width 1 to 4.
inline std::vector<std::uint8_t> LittleEndianBytes(
    std::initializer_list<std::pair<std::uint32_t, int>> fields) {
  std::vector<std::uint8_t> bytes;
  for (const auto& [value, size] : fields) {
    for (int i = 0; i < size; ++i)
      bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  return bytes;
}

}  // namespace tavistry::test
