// A source's first bytes, read again longer on demand.
#include "SourcePrefix.h"

#include <algorithm>
#include <new>

namespace tavistry {

SourcePrefix::SourcePrefix(const ByteSource& source) : source_(source) {
  if (const auto held = source.held()) {
    data_ = held->data();
    length_ = held->size();
    return;
  }
  read_.resize(
      static_cast<std::size_t>(std::min<std::uint64_t>(source.pieceBytes(), source.size())));
  length_ = source.readAt(0, read_);
  data_ = read_.data();
}

bool SourcePrefix::grow() {
  if (length_ >= source_.size())
    return false;
  const std::uint64_t wanted = std::min<std::uint64_t>(2 * std::uint64_t{length_}, source_.size());
  if (wanted > read_.max_size())
    throw std::bad_alloc();
  read_.resize(static_cast<std::size_t>(wanted));
  const std::span<std::uint8_t> more(read_.data() + length_, read_.size() - length_);
  const std::size_t count = source_.readAt(length_, more);
  length_ += count;
  read_.resize(length_);
  data_ = read_.data();
  return count > 0;
}

}  // namespace tavistry
