// One buffered piece of a source, refilled where the reader asks beyond it.
#include "imaging/io/PieceReader.h"

#include <algorithm>

namespace tavistry {

std::span<const std::uint8_t> PieceReader::buffered(std::uint64_t offset, std::size_t count) const {
  // Callers keep start_ <= offset < start_ + filled_, so the span starts inside the filled bytes
  // and is clipped to them.
  const auto at = static_cast<std::size_t>(offset - start_);
  return std::span<const std::uint8_t>(buffer_.data() + at, std::min(count, filled_ - at));
}

void PieceReader::fill(std::uint64_t offset, std::size_t count) {
  // A short request still reads a whole piece so that nearby requests hit the buffer; the buffer
  // only ever grows.
  const std::size_t wanted = std::max(count, source_.pieceBytes());
  if (buffer_.size() < wanted)
    buffer_.resize(wanted);
  start_ = offset;
  filled_ = 0;  // nothing buffered should the read throw
  filled_ = source_.readAt(offset, std::span<std::uint8_t>(buffer_.data(), wanted));
}

std::span<const std::uint8_t> PieceReader::from(std::uint64_t offset) {
  if (const auto held = source_.held()) {
    if (offset >= held->size())
      return {};
    return held->subspan(static_cast<std::size_t>(offset));
  }
  if (offset < start_ || offset >= start_ + filled_)
    fill(offset, 0);
  // After a refill, offset can still lie beyond the filled bytes only at or past the source's end.
  if (offset >= start_ + filled_)
    return {};
  return buffered(offset, filled_);
}

std::span<const std::uint8_t> PieceReader::bytes(std::uint64_t offset, std::size_t count) {
  if (const auto held = source_.held()) {
    if (offset >= held->size())
      return {};
    return held->subspan(static_cast<std::size_t>(offset),
                         std::min<std::uint64_t>(count, held->size() - offset));
  }
  // Clipping end to the size lets a request running past the end use a buffer holding the tail:
  // size 100, piece 64..100, bytes(90, 50) reads nothing.
  const std::uint64_t end = std::min(offset + count, source_.size());
  if (offset < start_ || end > start_ + filled_)
    fill(offset, count);
  if (offset >= start_ + filled_)
    return {};
  return buffered(offset, count);
}

}  // namespace tavistry
