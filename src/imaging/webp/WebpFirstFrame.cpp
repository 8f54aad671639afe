// An animation's first frame: found by the demux library in as much of the
// file as it takes, decoded whole by libwebp, placed on its white canvas row
// by row.
#include "WebpFirstFrame.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <new>
#include <vector>

#include "WebpStatus.h"
#include "WhiteGroundRows.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/io/FileBytes.h"

namespace tavistry {
namespace {

constexpr std::uint64_t kBgraBytes = 4;
// libwebp's lossless decoder keeps the whole frame as 32-bit ARGB pixels.
constexpr std::uint64_t kLosslessWorkBytes = 4;

struct DemuxDelete {
  void operator()(WebPDemuxer* demux) const noexcept { WebPDemuxDelete(demux); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxDelete>;

// The first frame, whole, and the demuxer its bytes are found through.
struct FirstFrame {
  Demuxer demux;
  WebPIterator frame{};

  FirstFrame() = default;
  FirstFrame(const FirstFrame&) = delete;
  FirstFrame& operator=(const FirstFrame&) = delete;
  ~FirstFrame() { WebPDemuxReleaseIterator(&frame); }
};

// Parses prefix, grown until the first frame is whole. Throws ImagingError
// DamagedData for chunks the demux library refuses or an animation without
// frames, DataEndsEarly when the file ends first.
void FindFirstFrame(SourcePrefix& prefix, FirstFrame& first) {
  for (;;) {
    const WebPData data{prefix.bytes().data(), prefix.bytes().size()};
    WebPDemuxState state = WEBP_DEMUX_PARSING_HEADER;
    first.demux.reset(WebPDemuxPartial(&data, &state));
    if (first.demux == nullptr && state == WEBP_DEMUX_PARSE_ERROR)
      ThrowWebpFailure(ImagingFailure::DamagedData, "the demux library refuses its chunks");
    if (first.demux != nullptr && WebPDemuxGetFrame(first.demux.get(), 1, &first.frame) != 0) {
      if (first.frame.complete != 0)
        return;
      WebPDemuxReleaseIterator(&first.frame);
    }
    if (state == WEBP_DEMUX_DONE)
      ThrowWebpFailure(ImagingFailure::DamagedData, "no frames");
    if (!prefix.grow())
      ThrowWebpFailure(ImagingFailure::DataEndsEarly);
  }
}

// The features of the frame's bitstream, which must be of the frame's size,
// and the frame must lie on the canvas.
WebPBitstreamFeatures FrameFeatures(const WebPIterator& frame, const WebpHeader& header) {
  WebPBitstreamFeatures features{};
  const VP8StatusCode status =
      WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features);
  if (status != VP8_STATUS_OK)
    ThrowWebpStatus(status == VP8_STATUS_NOT_ENOUGH_DATA ? VP8_STATUS_BITSTREAM_ERROR : status,
                    WebpPart::Data);
  const bool fits = frame.x_offset >= 0 && frame.y_offset >= 0 && frame.width > 0 &&
                    frame.height > 0 && frame.x_offset <= header.width - frame.width &&
                    frame.y_offset <= header.height - frame.height;
  if (!fits || features.width != frame.width || features.height != frame.height)
    ThrowWebpFailure(ImagingFailure::DamagedData, "a frame off its canvas");
  return features;
}

std::uint64_t FrameDecodeBytes(const WebPIterator& frame, bool lossless) {
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height);
  return pixels * (kBgraBytes + (lossless ? kLosslessWorkBytes : 0));
}

// The frame's pixels, BGRA, decoded whole into pixels (stride 4 x width).
void DecodeFrame(const WebPIterator& frame, FileBytes& pixels) {
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0)
    throw AssertionFailure();  // a libwebp of another version than the headers
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels.data();
  config.output.u.RGBA.stride =
      static_cast<int>(kBgraBytes * static_cast<std::uint64_t>(frame.width));
  config.output.u.RGBA.size = pixels.size();
  const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK)
    ThrowWebpStatus(status == VP8_STATUS_NOT_ENOUGH_DATA ? VP8_STATUS_BITSTREAM_ERROR : status,
                    WebpPart::Data);
}

}  // namespace

void DecodeWebpFirstFrame(SourcePrefix& prefix, const WebpHeader& header, std::uint64_t fileBytes,
                          RowSink& sink) {
  FirstFrame first;
  FindFirstFrame(prefix, first);
  const WebPIterator& frame = first.frame;
  const WebPBitstreamFeatures features = FrameFeatures(frame, header);
  constexpr int kLossless = 2;  // WebPBitstreamFeatures::format
  if (FrameDecodeBytes(frame, features.format == kLossless) > DecodeBudget(fileBytes))
    ThrowWebpTooBig(header.width, header.height);
  const std::uint64_t stride = kBgraBytes * static_cast<std::uint64_t>(frame.width);
  FileBytes pixels(static_cast<std::size_t>(stride * static_cast<std::uint64_t>(frame.height)));
  DecodeFrame(frame, pixels);

  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(frame.height));
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = pixels.data() + y * stride;
  WhiteGroundRows ground(sink, header.width);
  ground.begin(header.height);
  ground.sendWhite(frame.y_offset);
  ground.sendBlended(rows, frame.x_offset, frame.width);
  ground.sendWhite(header.height - frame.y_offset - frame.height);
}

}  // namespace tavistry
