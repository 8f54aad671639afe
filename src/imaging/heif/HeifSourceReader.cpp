// The reader libheif reads a picture's source through.
#include "HeifSourceReader.h"

#include <cstring>
#include <span>

namespace tavistry {

// libheif calls the functions in the table that Functions returns, with this reader as their user
// data. Read passes on to read, which copies from position_ onward: through the piece reader when
// the request is smaller than a piece, straight from the source otherwise. Seek and successful
// reads move position_. A source read that throws is stored and fails every later read.
HeifSourceReader::HeifSourceReader(const ByteSource& source) noexcept
    : source_(source), pieces_(source) {}

const heif_reader& HeifSourceReader::Functions() noexcept {
  // libheif keeps a pointer to the table for as long as the context lives.
  static constexpr heif_reader kFunctions = {1, Position, Read, Seek, WaitForFileSize};
  return kFunctions;
}

std::int64_t HeifSourceReader::Position(void* self) noexcept {
  return static_cast<std::int64_t>(static_cast<HeifSourceReader*>(self)->position_);
}

int HeifSourceReader::Read(void* data, std::size_t size, void* self) noexcept {
  return static_cast<HeifSourceReader*>(self)->read(static_cast<std::uint8_t*>(data), size) ? 0
                                                                                            : -1;
}

int HeifSourceReader::Seek(std::int64_t position, void* self) noexcept {
  auto* reader = static_cast<HeifSourceReader*>(self);
  // A seek to exactly the end is allowed: with 100 bytes, 100 succeeds and 101 fails.
  if (position < 0 || static_cast<std::uint64_t>(position) > reader->source_.size())
    return -1;
  reader->position_ = static_cast<std::uint64_t>(position);
  return 0;
}

heif_reader_grow_status HeifSourceReader::WaitForFileSize(std::int64_t size, void* self) noexcept {
  // The source's size was fixed when it was opened: it never grows.
  const auto* reader = static_cast<HeifSourceReader*>(self);
  if (size < 0 || static_cast<std::uint64_t>(size) > reader->source_.size())
    return heif_reader_grow_status_size_beyond_eof;
  return heif_reader_grow_status_size_reached;
}

bool HeifSourceReader::read(std::uint8_t* data, std::size_t size) noexcept {
  // Comparing size first keeps source_.size() - size from wrapping below zero.
  if (failure_ || size > source_.size() || position_ > source_.size() - size)
    return false;
  try {
    if (size < source_.pieceBytes()) {
      const std::span<const std::uint8_t> bytes = pieces_.bytes(position_, size);
      if (bytes.size() != size)
        return false;
      // A zero-byte read copies nothing, so an empty span's data is never touched.
      if (size > 0)
        std::memcpy(data, bytes.data(), size);
    } else if (source_.readAt(position_, {data, size}) != size) {
      return false;
    }
  } catch (...) {
    failure_ = std::current_exception();
    return false;
  }
  // Only a whole read moves the position.
  position_ += size;
  return true;
}

}  // namespace tavistry
