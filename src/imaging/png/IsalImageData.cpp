// ISA-L is asked for raw deflate with the checksum after it verified
// (ISAL_ZLIB_NO_HDR_VER); the two header bytes are read here, so the window
// they declare can be checked first.
#include "IsalImageData.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>
#include <optional>

namespace tavistry {
namespace {

constexpr unsigned kDeflateMethod = 8;
constexpr unsigned kFullWindowInfo = 7;  // log2 of the window, less 8: 32 KiB
constexpr unsigned kPresetDictionaryFlag = 0x20;
constexpr unsigned kHeaderCheckDivisor = 31;

bool PlainZlibHeader(std::uint8_t methodAndInfo, std::uint8_t flags) {
  const bool checkHolds = ((unsigned{methodAndInfo} << 8) | flags) % kHeaderCheckDivisor == 0;
  return checkHolds && (methodAndInfo & 0x0f) == kDeflateMethod &&
         (methodAndInfo >> 4) == kFullWindowInfo && (flags & kPresetDictionaryFlag) == 0;
}

// Room the rest of the stream is inflated into and dropped.
constexpr std::size_t kDiscardBytes = 64 * 1024;

}  // namespace

IsalImageData::IsalImageData(const ByteSource& source, const PngChunkScan& scan)
    : header_(scan.header),
      walk_(scan.fileBytes),
      reader_(source),
      state_(std::make_unique<inflate_state>()) {
  isal_inflate_init(state_.get());
  state_->crc_flag = ISAL_ZLIB_NO_HDR_VER;
}

IsalImageData::~IsalImageData() = default;

bool IsalImageData::refill() {
  while (chunkLeft_ == 0) {
    if (imageDataEnded_)
      return false;
    const auto readFrame = [this](std::uint64_t offset) {
      return reader_.bytes(offset, PngChunkWalk::kFrameBytes);
    };
    const std::optional<PngChunk> chunk = walk_.next(readFrame);
    if (!chunk) {
      imageDataEnded_ = true;
      return false;
    }
    if (!PngChunkKeptForPixels(chunk->type, header_))
      continue;
    if (chunk->type != kPngIdat) {
      // Chunks before the image data shape the pixels otherwise; one after
      // it ends the image data, as it does for libpng.
      if (imageDataMet_) {
        imageDataEnded_ = true;
        return false;
      }
      continue;
    }
    imageDataMet_ = true;
    chunkOffset_ = chunk->offset;
    chunkLeft_ = chunk->bytes;
  }
  const std::span<const std::uint8_t> piece = reader_.from(chunkOffset_);
  if (piece.empty())  // the walk keeps to the file's size
    return false;
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>({chunkLeft_, piece.size(), std::uint64_t{UINT32_MAX}}));
  state_->next_in = const_cast<std::uint8_t*>(piece.data());  // ISA-L only reads it
  state_->avail_in = static_cast<std::uint32_t>(count);
  chunkOffset_ += count;
  chunkLeft_ -= count;
  return true;
}

bool IsalImageData::nextByte(std::uint8_t& byte) {
  if (state_->avail_in == 0 && !refill())
    return false;
  byte = *state_->next_in++;
  --state_->avail_in;
  return true;
}

bool IsalImageData::startsPlainly() {
  std::uint8_t methodAndInfo = 0;
  std::uint8_t flags = 0;
  return nextByte(methodAndInfo) && nextByte(flags) && PlainZlibHeader(methodAndInfo, flags);
}

bool IsalImageData::fill(std::span<std::uint8_t> out) {
  state_->next_out = out.data();
  state_->avail_out = static_cast<std::uint32_t>(out.size());
  while (state_->avail_out > 0) {
    if (state_->block_state == ISAL_BLOCK_FINISH)
      return false;  // the stream ended before the rows did
    if (state_->avail_in == 0 && !refill())
      return false;
    const std::uint32_t inBefore = state_->avail_in;
    const std::uint32_t outBefore = state_->avail_out;
    if (isal_inflate(state_.get()) != ISAL_DECOMP_OK)
      return false;
    const bool moved = state_->avail_in != inBefore || state_->avail_out != outBefore;
    if (!moved && state_->avail_in > 0 && state_->block_state != ISAL_BLOCK_FINISH)
      return false;  // never expected of ISA-L; do not spin on it
  }
  return true;
}

bool IsalImageData::endsCleanly() {
  std::array<std::uint8_t, kDiscardBytes> discard;
  while (state_->block_state != ISAL_BLOCK_FINISH) {
    state_->next_out = discard.data();
    state_->avail_out = static_cast<std::uint32_t>(discard.size());
    if (state_->avail_in == 0 && !refill())
      return false;
    const std::uint32_t inBefore = state_->avail_in;
    if (isal_inflate(state_.get()) != ISAL_DECOMP_OK)
      return false;
    const bool moved = state_->avail_in != inBefore || state_->avail_out != discard.size();
    if (!moved && state_->avail_in > 0 && state_->block_state != ISAL_BLOCK_FINISH)
      return false;
  }
  return true;
}

}  // namespace tavistry
