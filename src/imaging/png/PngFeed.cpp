// PngFeed: the kept chunks re-framed for libpng, their payloads read from the
// file as libpng asks for them.
#include "PngFeed.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "imaging/ImagingError.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/io/ByteReader.h"

namespace tavistry {

PngFeed::PngFeed(const ByteSource& source, const PngChunkScan& scan)
    : header_(scan.header), walk_(scan.fileBytes), reader_(source) {
  queue(SignatureOf(PictureFormat::Png));
  queueFrame(kPngIhdr, headerPayload_.size());
  queue(headerPayload(scan.header));
  queue(kZeroCrc);
}

bool PngFeed::read(std::uint8_t* out, std::size_t length) noexcept {
  try {
    return copy(out, length);
  } catch (...) {
    readFailure_ = std::current_exception();
    return false;
  }
}

bool PngFeed::copy(std::uint8_t* out, std::size_t length) {
  while (length > 0) {
    if (next_ == count_ && !queueNextChunk())
      return false;
    const Segment& current = segments_[next_];
    const std::size_t copied = copyFrom(current, out, length);
    out += copied;
    length -= copied;
    offsetInSegment_ += copied;
    if (offsetInSegment_ == current.size()) {
      ++next_;
      offsetInSegment_ = 0;
    }
  }
  return true;
}

// Copies what the current piece of segment holds, up to length bytes;
// returns how many.
std::size_t PngFeed::copyFrom(const Segment& segment, std::uint8_t* out, std::size_t length) {
  const std::uint64_t left = segment.size() - offsetInSegment_;
  std::span<const std::uint8_t> bytes;
  if (!segment.ours.empty()) {
    bytes = segment.ours.subspan(offsetInSegment_);
  } else {
    bytes = reader_.from(segment.fileOffset + offsetInSegment_);
    if (bytes.empty())  // the walk keeps to the file's size
      throw AssertionFailure();
  }
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>({length, left, static_cast<std::uint64_t>(bytes.size())}));
  std::memcpy(out, bytes.data(), count);
  return count;
}

// Walks on to the next chunk that shapes the pixels and queues it: its
// frame, its payload from the file, a checksum; after the last one, IEND.
// False once IEND has been queued and read.
bool PngFeed::queueNextChunk() {
  next_ = count_ = 0;
  if (ended_)
    return false;
  const auto readFrame = [this](std::uint64_t offset) {
    return reader_.bytes(offset, PngChunkWalk::kFrameBytes);
  };
  while (const std::optional<PngChunk> chunk = walk_.next(readFrame)) {
    if (!PngChunkKeptForPixels(chunk->type, header_))
      continue;
    queueFrame(chunk->type, chunk->bytes);
    if (chunk->bytes > 0)
      segments_[count_++] = {{}, chunk->offset, chunk->bytes};
    queue(kZeroCrc);
    return true;
  }
  ended_ = true;
  queueFrame(kPngIend, 0);
  queue(kZeroCrc);
  return true;
}

void PngFeed::queueFrame(std::uint32_t type, std::uint64_t payloadBytes) {
  std::array<std::uint8_t, 8>& frame = frames_[count_];
  StoreU32(frame.data(), static_cast<std::uint32_t>(payloadBytes), ByteOrder::BigEndian);
  StoreU32(frame.data() + 4, type, ByteOrder::BigEndian);
  queue(frame);
}

std::span<const std::uint8_t> PngFeed::headerPayload(const PngHeader& header) {
  auto& bytes = headerPayload_;
  StoreU32(bytes.data(), header.width, ByteOrder::BigEndian);
  StoreU32(bytes.data() + 4, header.height, ByteOrder::BigEndian);
  bytes[8] = header.bitDepth;
  bytes[9] = header.colourType;
  bytes[10] = 0;  // compression method: 1 is read as 0
  bytes[11] = 0;  // filter method: 1 is read as 0
  bytes[12] = header.interlaceMethod;
  return bytes;
}

}  // namespace tavistry
