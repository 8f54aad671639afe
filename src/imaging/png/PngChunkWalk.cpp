// The walk's steps: a frame read, the payload's extent, and the step past its
// checksum, every one bounded by the file's size.
#include "PngChunkWalk.h"

#include <algorithm>

#include "imaging/io/ByteReader.h"

namespace tavistry {
namespace {

constexpr std::uint64_t kChunkCrcBytes = 4;

}  // namespace

std::optional<PngChunk> PngChunkWalk::chunkAt(std::span<const std::uint8_t> frame) {
  const ByteReader fields(frame, ByteOrder::BigEndian);
  if (!fields.holds(0, kFrameBytes)) {
    done_ = true;
    return std::nullopt;
  }
  PngChunk chunk;
  chunk.storedLength = fields.u32(0).value();
  chunk.type = fields.u32(4).value();
  if (chunk.type == kPngIend) {
    done_ = true;
    reachedEnd_ = true;
    return std::nullopt;
  }
  chunk.offset = offset_ + kFrameBytes;
  // A chunk cut off by the end of the file keeps the bytes it has.
  chunk.bytes = std::min<std::uint64_t>(chunk.storedLength, fileBytes_ - chunk.offset);
  return chunk;
}

void PngChunkWalk::advancePast(const PngChunk& chunk) {
  if (chunk.bytes < chunk.storedLength) {
    done_ = true;
    return;
  }
  const std::uint64_t payloadEnd = chunk.offset + chunk.bytes;
  offset_ = payloadEnd + std::min(kChunkCrcBytes, fileBytes_ - payloadEnd);
}

}  // namespace tavistry
