// The first bytes of a source, read as far as a parser turns out to need:
// libwebp's header parsers say only that they want more, not how much, so the
// prefix is read again twice as long until they are content, never past the
// source's end. Bytes a source holds in memory are used where they lie.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/io/ByteSource.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

class SourcePrefix {
 public:
  // The first piece of source (pieceBytes() bytes, fewer for a shorter
  // source), or everything a source holds. source must outlive the prefix.
  // Throws what the source's readAt throws, std::bad_alloc.
  explicit SourcePrefix(const ByteSource& source);

  // The bytes read so far, from the source's first on; valid until grow().
  std::span<const std::uint8_t> bytes() const noexcept { return {data_, length_}; }

  // Reads on to twice the length, or to the source's end when that comes
  // first; false, reading nothing, when the prefix is the whole source
  // already. Throws what the source's readAt throws, std::bad_alloc.
  bool grow();

 private:
  const ByteSource& source_;
  FileBytes read_;  // the bytes of a source that holds none
  const std::uint8_t* data_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace tavistry
