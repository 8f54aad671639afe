// Reading a ByteSource through one buffered piece: a decoder asks for the
// bytes at an offset and gets them from the piece it has, or from a new piece
// read there. Bytes held in memory are handed out as they are, never copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/io/ByteSource.h"
#include "imaging/io/FileBytes.h"

namespace tavistry {

class PieceReader {
 public:
  // source must outlive the reader.
  explicit PieceReader(const ByteSource& source) noexcept : source_(source) {}

  // The bytes from offset to the end of the piece that holds them: a file's
  // piece is read now unless it is the one buffered; held bytes are given to
  // their end. Empty at or past the end of the source. Valid until the next
  // call. Throws what the source's readAt throws.
  std::span<const std::uint8_t> from(std::uint64_t offset);

  // The count bytes from offset, fewer where the source ends first: from the
  // buffered piece when it holds them all, else read now in one piece of at
  // least count bytes. Valid until the next call. Throws what the source's
  // readAt throws, std::bad_alloc.
  std::span<const std::uint8_t> bytes(std::uint64_t offset, std::size_t count);

  const ByteSource& source() const noexcept { return source_; }

 private:
  // Reads a piece of at least count bytes at offset into the buffer.
  void fill(std::uint64_t offset, std::size_t count);
  std::span<const std::uint8_t> buffered(std::uint64_t offset, std::size_t count) const;

  const ByteSource& source_;
  FileBytes buffer_;
  std::uint64_t start_ = 0;  // the offset of buffer_'s first byte
  std::size_t filled_ = 0;   // how many bytes of buffer_ hold the source's
};

}  // namespace tavistry
