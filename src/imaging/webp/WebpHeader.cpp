// Reading a WebP file's header: the RIFF signature by hand, the features by
// libwebp, the ICC profile by its demux library, each on as long a prefix of
// the file as it asks for.
#include "WebpHeader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "WebpStatus.h"
#include "imaging/format/PictureSignature.h"

namespace tavistry {
namespace {

// "RIFF", the size of what follows, "WEBP".
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::array<std::uint8_t, 4> kRiff = {'R', 'I', 'F', 'F'};
constexpr std::array<std::uint8_t, 4> kWebp = {'W', 'E', 'B', 'P'};
constexpr std::size_t kFormTypeOffset = 8;

// Whether bytes could be the start of a RIFF WebP file: they match as far as
// they go.
bool StartsLikeWebp(std::span<const std::uint8_t> bytes) {
  const auto matches = [bytes](std::size_t offset, std::span<const std::uint8_t> expected) {
    for (std::size_t i = 0; i < expected.size() && offset + i < bytes.size(); ++i) {
      if (bytes[offset + i] != expected[i])
        return false;
    }
    return true;
  };
  return matches(0, kRiff) && matches(kFormTypeOffset, kWebp);
}

void RequireRiffSignature(SourcePrefix& prefix) {
  while (prefix.bytes().size() < kRiffHeaderBytes && prefix.grow()) {
  }
  const std::span<const std::uint8_t> first =
      prefix.bytes().first(std::min(prefix.bytes().size(), kRiffHeaderBytes));
  if (first.empty() || !StartsLikeWebp(first)) {
    ImagingFault fault = WrongStartFault(first, PictureFormat::WebP);
    // The signature every format shares looks at "WEBP" alone; without
    // "RIFF" before it, that is not what a WebP file starts like.
    if (fault.startsLike == PictureFormat::WebP)
      fault.startsLike = PictureFormat::Unknown;
    ThrowWebpFault(std::move(fault));
  }
  if (first.size() < kRiffHeaderBytes)
    ThrowWebpFailure(ImagingFailure::HeaderEndsEarly);
}

// An extended file: "VP8X" and its ten bytes of flags and canvas size, then
// chunks up to the frame's.
constexpr std::array<std::uint8_t, 4> kExtended = {'V', 'P', '8', 'X'};
constexpr std::size_t kChunkHeaderBytes = 8;  // the name and the payload's size
constexpr std::size_t kFirstChunkAfterExtended = kRiffHeaderBytes + kChunkHeaderBytes + 10;
// The frame headers libwebp reads the size (and alpha) from.
constexpr std::size_t kLossyFrameHeaderBytes = 10;
constexpr std::size_t kLosslessHeaderBytes = 5;

bool NameIs(std::span<const std::uint8_t> bytes, std::size_t at,
            const std::array<std::uint8_t, 4>& name) {
  return bytes.size() >= at + name.size() &&
         std::equal(name.begin(), name.end(), bytes.begin() + at);
}

std::uint64_t LittleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= std::uint64_t{bytes[at + i]} << (8 * i);
  return value;
}

// How many of an extended still file's first bytes hold its frame header, the
// chunks before it walked; none while bytes end before that is known. Given
// fewer, libwebp's features come from the extended header alone, so the
// alpha, the coding and the check of the frame's size against the canvas
// would depend on how much of the file had been read.
std::optional<std::uint64_t> ExtendedFrameHeaderEnd(std::span<const std::uint8_t> bytes) {
  constexpr std::array<std::uint8_t, 4> kLossy = {'V', 'P', '8', ' '};
  constexpr std::array<std::uint8_t, 4> kLossless = {'V', 'P', '8', 'L'};
  std::uint64_t at = kFirstChunkAfterExtended;
  while (at + kChunkHeaderBytes <= bytes.size()) {
    const auto chunk = static_cast<std::size_t>(at);
    if (NameIs(bytes, chunk, kLossy))
      return at + kChunkHeaderBytes + kLossyFrameHeaderBytes;
    if (NameIs(bytes, chunk, kLossless))
      return at + kChunkHeaderBytes + kLosslessHeaderBytes;
    const std::uint64_t payload = LittleEndian32(bytes, chunk + 4);
    at += kChunkHeaderBytes + payload + (payload & 1);  // payloads are padded to even sizes
  }
  return std::nullopt;
}

// Grows prefix until it holds an extended still file's frame header. Throws
// ImagingError HeaderEndsEarly when the file ends first.
void ReadOnToTheFrameHeader(SourcePrefix& prefix) {
  for (;;) {
    const std::optional<std::uint64_t> end = ExtendedFrameHeaderEnd(prefix.bytes());
    if (end && *end <= prefix.bytes().size())
      return;
    if (!prefix.grow())
      ThrowWebpFailure(ImagingFailure::HeaderEndsEarly);
  }
}

struct DemuxDelete {
  void operator()(WebPDemuxer* demux) const noexcept { WebPDemuxDelete(demux); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxDelete>;

}  // namespace

WebpHeader ReadWebpHeader(SourcePrefix& prefix) {
  RequireRiffSignature(prefix);
  WebPBitstreamFeatures features{};
  for (;;) {
    const VP8StatusCode status =
        WebPGetFeatures(prefix.bytes().data(), prefix.bytes().size(), &features);
    if (status == VP8_STATUS_OK)
      break;
    if (status != VP8_STATUS_NOT_ENOUGH_DATA)
      ThrowWebpStatus(status, WebpPart::Header);
    if (!prefix.grow())
      ThrowWebpFailure(ImagingFailure::HeaderEndsEarly);
  }
  if (NameIs(prefix.bytes(), kRiffHeaderBytes, kExtended) && features.has_animation == 0) {
    ReadOnToTheFrameHeader(prefix);
    const VP8StatusCode status =
        WebPGetFeatures(prefix.bytes().data(), prefix.bytes().size(), &features);
    if (status != VP8_STATUS_OK)
      ThrowWebpStatus(status, WebpPart::Header);
  }
  WebpHeader header;
  header.width = features.width;
  header.height = features.height;
  header.animated = features.has_animation != 0;
  header.alpha = !header.animated && features.has_alpha != 0;
  header.lossless = !header.animated && features.format == 2;  // 2: lossless, as libwebp counts
  if (header.width <= 0 || header.height <= 0)
    ThrowWebpFailure(ImagingFailure::DamagedHeader, "no pixels");
  return header;
}

ColourDescription ReadWebpColourDescription(SourcePrefix& prefix) {
  for (;;) {
    const WebPData data{prefix.bytes().data(), prefix.bytes().size()};
    WebPDemuxState state = WEBP_DEMUX_PARSING_HEADER;
    const Demuxer demux(WebPDemuxPartial(&data, &state));
    if (demux == nullptr) {
      if (state == WEBP_DEMUX_PARSING_HEADER && prefix.grow())
        continue;
      return {};
    }
    if ((WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) == 0)
      return {};
    WebPChunkIterator chunk{};
    if (WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk) != 0) {
      IccProfile profile{{chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size}};
      WebPDemuxReleaseChunkIterator(&chunk);
      return profile;
    }
    // The chunk comes before any image data; once a frame has begun, there is none.
    if (state == WEBP_DEMUX_DONE || WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT) > 0 ||
        !prefix.grow()) {
      return {};
    }
  }
}

}  // namespace tavistry
