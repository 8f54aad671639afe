// Inflating an iCCP chunk's profile with zlib, reading the chunk a piece at a
// time and stopping at the size the profile's header declares, so that a
// small chunk that would inflate without end costs no more than its profile.
#include "PngIccProfile.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <span>

#include "imaging/io/PieceReader.h"

namespace tavistry {
namespace {

// A profile name has 1 to 79 bytes; a zero byte and the method byte follow.
constexpr std::uint64_t kLongestName = 79;
constexpr std::uint8_t kDeflate = 0;

// The profile's size is the first four bytes of its header, big-endian; the
// header is 128 bytes, enough to tell any damage apart from a short profile.
constexpr std::size_t kDeclaredSizeBytes = 4;
constexpr std::size_t kProfileHeaderBytes = 128;

// The chunk's zlib stream: where it starts, or nothing without a zero byte
// after the name or with another method than deflate.
std::optional<std::uint64_t> StreamOffset(PieceReader& reader, const PngChunk& chunk) {
  const std::uint64_t headerBytes = std::min<std::uint64_t>(chunk.bytes, kLongestName + 2);
  const std::span<const std::uint8_t> start =
      reader.bytes(chunk.offset, static_cast<std::size_t>(headerBytes));
  const auto zero = std::find(start.begin(), start.end(), 0);
  if (zero == start.end() || zero == start.begin() || zero + 1 == start.end() ||
      zero[1] != kDeflate)
    return std::nullopt;
  return chunk.offset + static_cast<std::uint64_t>(zero - start.begin()) + 2;
}

std::uint32_t DeclaredSize(const std::vector<std::uint8_t>& profile) {
  return std::uint32_t{profile[0]} << 24 | std::uint32_t{profile[1]} << 16 |
         std::uint32_t{profile[2]} << 8 | std::uint32_t{profile[3]};
}

// The size to inflate to, once the declared size is known: never below a
// whole header, never above the largest kept.
std::size_t SizeWanted(const std::vector<std::uint8_t>& profile) {
  return std::clamp<std::size_t>(DeclaredSize(profile), kProfileHeaderBytes,
                                 kLargestIccProfileBytes);
}

// The room for the next step: twice as much, up to wanted, so that a profile
// that declares more than its stream holds costs only what the stream gives.
std::size_t NextRoom(std::size_t room, std::size_t wanted) {
  return std::min(wanted, std::max(2 * room, kProfileHeaderBytes));
}

class Inflater {
 public:
  Inflater() {
    if (inflateInit(&stream_) != Z_OK)
      throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::vector<std::uint8_t> ReadPngIccProfile(const ByteSource& source, const PngChunk& chunk) {
  PieceReader reader(source);
  const std::optional<std::uint64_t> streamStart = StreamOffset(reader, chunk);
  if (!streamStart)
    return {};
  const std::uint64_t streamEnd = chunk.offset + chunk.bytes;

  // First the declared size alone, then room for the rest.
  std::vector<std::uint8_t> profile(kDeclaredSizeBytes);
  std::optional<std::size_t> wanted;
  std::size_t inflated = 0;
  Inflater inflater;
  z_stream& stream = inflater.stream();
  std::uint64_t at = *streamStart;
  while (inflated < profile.size()) {
    if (stream.avail_in == 0) {
      if (at >= streamEnd)
        break;
      const std::span<const std::uint8_t> piece = reader.from(at);
      const auto count = static_cast<uInt>(std::min<std::uint64_t>(
          {piece.size(), streamEnd - at, std::numeric_limits<uInt>::max()}));
      if (count == 0)
        break;
      stream.next_in = const_cast<Bytef*>(piece.data());  // zlib's input is not const
      stream.avail_in = count;
      at += count;
    }
    stream.next_out = profile.data() + inflated;
    stream.avail_out = static_cast<uInt>(profile.size() - inflated);
    const int status = inflate(&stream, Z_NO_FLUSH);
    inflated = profile.size() - stream.avail_out;
    if (status != Z_OK)
      break;  // the stream's end, or damage: what was inflated is all there is
    if (inflated == profile.size()) {
      if (!wanted)
        wanted = SizeWanted(profile);
      profile.resize(NextRoom(profile.size(), *wanted));
    }
  }
  profile.resize(inflated);
  return profile;
}

}  // namespace tavistry
