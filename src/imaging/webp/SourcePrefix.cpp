// A source's first bytes, read again longer on demand.
#include "SourcePrefix.h"

#include <algorithm>
#include <new>

namespace tavistry {

// The constructor reads the first min(kFirstPrefixBytes, size) bytes; for an empty source that is
// readTo(0), an empty prefix.
SourcePrefix::SourcePrefix(const ByteSource& source) : source_(source) {
  readTo(std::min<std::uint64_t>(kFirstPrefixBytes, source.size()));
}

bool SourcePrefix::grow() {
  if (length_ >= source_.size())
    return false;
  const std::size_t before = length_;
  // Doubling is capped at the source's size, so a 64 KiB prefix of a 100 KiB source grows to 100
  // KiB. The floor of 1 keeps a zero length from staying zero.
  readTo(std::min<std::uint64_t>(std::max<std::uint64_t>(2 * std::uint64_t{before}, 1),
                                 source_.size()));
  return length_ > before;
}

void SourcePrefix::readTo(std::uint64_t wanted) {
  // Held bytes are not copied; the length simply becomes wanted.
  if (const auto held = source_.held()) {
    data_ = held->data();
    length_ = static_cast<std::size_t>(wanted);
    return;
  }
  if (wanted > read_.max_size())
    throw std::bad_alloc();
  read_.resize(static_cast<std::size_t>(wanted));
  // Reading starts at length_, so growing reads only the new part.
  while (length_ < read_.size()) {
    const std::size_t count = std::min(source_.pieceBytes(), read_.size() - length_);
    const std::size_t read = source_.readAt(length_, std::span(read_.data() + length_, count));
    length_ += read;
    if (read < count)  // a source that ends early: what there is
      break;
  }
  // Shrunk to what was read so bytes() never shows unread space; data_ is reset because resizing
  // may move the buffer.
  read_.resize(length_);
  data_ = read_.data();
}

}  // namespace tavistry
