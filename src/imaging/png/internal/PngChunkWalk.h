// Stepping through a PNG file's chunks in file order, one frame (length and
// type) at a time, the payloads passed over: the walk both the check of the
// chunk list and the feed of the image data to libpng take, so that both see
// the same chunks, and neither holds a list of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tavistry {

// One chunk: its four-letter type and where its payload lies in the file, cut
// short where the file ends inside it.
struct PngChunk {
  std::uint32_t type = 0;
  std::uint32_t storedLength = 0;  // the length its frame gives
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
};

class PngChunkWalk {
 public:
  // A walk over a file of fileBytes bytes, from just after the signature.
  explicit PngChunkWalk(std::uint64_t fileBytes) noexcept : fileBytes_(fileBytes) {}

  // The next chunk, reading its frame with readFrame(offset), which gives the
  // 8 bytes there, fewer where the file ends. Nothing once the walk has met
  // IEND (not returned) or the end of the data; a chunk cut off by the end of
  // the file is the last. Throws what readFrame throws.
  template <class ReadFrame>
  std::optional<PngChunk> next(ReadFrame&& readFrame) {
    if (done_)
      return std::nullopt;
    const std::optional<PngChunk> chunk = chunkAt(readFrame(offset_));
    if (chunk)
      advancePast(*chunk);
    return chunk;
  }

  // Whether the walk met IEND.
  bool reachedEnd() const noexcept { return reachedEnd_; }

  static constexpr std::uint64_t kFrameBytes = 8;  // length and type before the payload

 private:
  // The chunk whose frame is frame (read at the walk's offset); nothing at
  // IEND or where the frame is cut off.
  std::optional<PngChunk> chunkAt(std::span<const std::uint8_t> frame);
  void advancePast(const PngChunk& chunk);

  std::uint64_t fileBytes_;
  std::uint64_t offset_ = 8;  // the frame of the first chunk follows the signature
  bool done_ = false;
  bool reachedEnd_ = false;
};

inline constexpr std::uint32_t PngChunkType(const char (&name)[5]) {
  return (std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(name[3])};
}

inline constexpr std::uint32_t kPngIhdr = PngChunkType("IHDR");
inline constexpr std::uint32_t kPngPlte = PngChunkType("PLTE");
inline constexpr std::uint32_t kPngTrns = PngChunkType("tRNS");
inline constexpr std::uint32_t kPngIdat = PngChunkType("IDAT");
inline constexpr std::uint32_t kPngIend = PngChunkType("IEND");
inline constexpr std::uint32_t kPngExif = PngChunkType("eXIf");
inline constexpr std::uint32_t kPngIccp = PngChunkType("iCCP");

}  // namespace tavistry
