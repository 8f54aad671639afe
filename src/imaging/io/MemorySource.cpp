// Held bytes as a source: reads are copies out of memory.
#include "imaging/io/MemorySource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tavistry {

// bytes_ is built from kept_ after the move, so it views the kept vector's storage; the span
// constructor leaves kept_ empty.
MemorySource::MemorySource(FileBytes bytes)
    : ByteSource(kDefaultPieceBytes), kept_(std::move(bytes)), bytes_(kept_) {}

MemorySource::MemorySource(std::span<const std::uint8_t> bytes)
    : ByteSource(kDefaultPieceBytes), bytes_(bytes) {}

std::size_t MemorySource::readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  if (offset >= bytes_.size() || buffer.empty())
    return 0;
  // offset is below size here, so the cast cannot lose bits: 10 bytes, offset 7 and an 8-byte
  // buffer copy 3.
  const std::size_t count =
      std::min(buffer.size(), bytes_.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer.data(), bytes_.data() + offset, count);
  return count;
}

}  // namespace tavistry
