// The first bytes of a source, read as far as a parser turns out to need:
// libwebp's header parsers say only that they want more, not how much, so the
// prefix is read again twice as long until they are content, never past the
// source's end. Its lengths are always the same (64 KiB, then doubled),
// whatever the pieces the source is read in and whether its bytes are held,
// for on a damaged file libwebp's parsers can answer otherwise when given
// more. Bytes a source holds in memory are used where they lie.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/io/ByteSource.h"
#include "imaging/io/FileBytes.h"

namespace tavistry {

class SourcePrefix {
 public:
  // The first kFirstPrefixBytes of source (fewer for a shorter source), read
  // a piece at a time. source must outlive the prefix.
  // Throws what the source's readAt throws, std::bad_alloc.
  explicit SourcePrefix(const ByteSource& source);

  // The bytes read so far, from the source's first on; valid until grow().
  std::span<const std::uint8_t> bytes() const noexcept { return {data_, length_}; }

  // Reads on to twice the length, or to the source's end when that comes
  // first; false, reading nothing, when the prefix is the whole source
  // already (or the source gives no more). Throws what the source's readAt throws, std::bad_alloc.
  bool grow();

 private:
  // Enough for the headers and an ICC profile of most files in one read.
  static constexpr std::size_t kFirstPrefixBytes = kDefaultPieceBytes;

  // Makes the prefix the first wanted bytes (fewer if the source ends first).
  void readTo(std::uint64_t wanted);

  const ByteSource& source_;
  FileBytes read_;  // the bytes of a source that holds none
  const std::uint8_t* data_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace tavistry
