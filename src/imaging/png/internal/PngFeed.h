// The byte stream libpng reads: the chunks of a PNG file that shape its
// pixels, re-framed behind a header libpng knows, read from the file a piece
// at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "PngChunkScan.h"
#include "PngChunkWalk.h"
#include "imaging/io/ByteSource.h"
#include "imaging/io/PieceReader.h"

namespace tavistry {

// Hands libpng the signature, the header (with method 1 turned into 0, which
// libpng knows), the chunks that shape the pixels and a closing IEND.
// Checksums are written as zeros because libpng is told not to verify them.
// The chunks are found as libpng reads on, by the same walk that checked them,
// and their payloads read from the file a piece at a time: nothing of the
// file is held beyond one piece, however many chunks it has.
class PngFeed {
 public:
  PngFeed(const ByteSource& source, const PngChunkScan& scan);

  // Copies the next `length` bytes; false when the stream has fewer left or a
  // read of the file fails (readFailure() then tells why). Never throws: it
  // runs inside libpng's frames.
  bool read(std::uint8_t* out, std::size_t length) noexcept;

  // The failure of a read of the file, to be thrown once libpng's frames are
  // left; null when none failed.
  const std::exception_ptr& readFailure() const noexcept { return readFailure_; }

 private:
  static constexpr std::array<std::uint8_t, 4> kZeroCrc{};

  // A run of the stream: bytes of ours, or a payload in the file.
  struct Segment {
    std::span<const std::uint8_t> ours;
    std::uint64_t fileOffset = 0;
    std::uint64_t fileBytes = 0;

    std::uint64_t size() const { return ours.empty() ? fileBytes : ours.size(); }
  };

  bool copy(std::uint8_t* out, std::size_t length);
  std::size_t copyFrom(const Segment& segment, std::uint8_t* out, std::size_t length);
  bool queueNextChunk();
  void queueFrame(std::uint32_t type, std::uint64_t payloadBytes);
  void queue(std::span<const std::uint8_t> bytes) { segments_[count_++] = {bytes}; }
  std::span<const std::uint8_t> headerPayload(const PngHeader& header);

  // At most four runs are queued at a time: the signature and the header's
  // frame, payload and checksum; later a chunk's frame, payload and checksum.
  static constexpr std::size_t kQueued = 4;

  PngHeader header_;
  PngChunkWalk walk_;
  PieceReader reader_;
  std::array<std::uint8_t, 13> headerPayload_{};
  std::array<std::array<std::uint8_t, 8>, kQueued> frames_{};  // frames_[i] backs segments_[i]
  std::array<Segment, kQueued> segments_{};
  std::size_t count_ = 0;  // how many runs are queued
  std::size_t next_ = 0;   // the run being read
  std::size_t offsetInSegment_ = 0;
  bool ended_ = false;
  std::exception_ptr readFailure_;
};

}  // namespace tavistry
