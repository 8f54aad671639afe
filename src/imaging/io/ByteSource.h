// Where a decoder reads a picture's bytes from: an open file, read in pieces as
// the decoder needs them, or bytes held in memory (standard input, an encoded
// sheet). A format's open reads only its header through it; drawing reads it
// again from the start, as far as the pixels need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavistry {

// The piece a decoder reads a file in: large enough that the system calls cost
// nothing beside the decoding, small enough to stay in the processor's cache
// between the copy and the decoder that reads it.
inline constexpr std::size_t kDefaultPieceBytes = 64 * 1024;

class ByteSource {
 public:
  // pieceBytes: how many bytes a reader asks for at a time (at least 1).
  explicit ByteSource(std::size_t pieceBytes) noexcept
      : pieceBytes_(pieceBytes > 0 ? pieceBytes : 1) {}
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // How many bytes there are: for a file, its size when it was opened (what
  // it grows by later is never read).
  virtual std::uint64_t size() const noexcept = 0;

  // Copies the bytes from offset on into buffer, as many as fit before
  // size(); returns how many (0 at or past the end). Several threads may read
  // one source at once. Throws ImagingError: CannotRead when the system fails
  // the read, FileChanged when a file has become shorter than size().
  virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const = 0;

  // All the bytes, when they are held in memory, so that readers need not
  // copy them; nothing for a file.
  virtual std::optional<std::span<const std::uint8_t>> held() const noexcept {
    return std::nullopt;
  }

  std::size_t pieceBytes() const noexcept { return pieceBytes_; }

 private:
  std::size_t pieceBytes_;
};

}  // namespace tavistry
