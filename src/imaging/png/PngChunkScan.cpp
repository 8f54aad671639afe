// The check in front of libpng: signature, header checks of our own,
// the order of the chunks the pixel decoding needs and the amount of image
// data, read frame by frame with the payloads passed over.
#include "PngChunkScan.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/io/ByteReader.h"

namespace tavistry {
namespace {

// The IHDR payload is a 4-byte width, a 4-byte height and five one-byte fields, which is what
// ParseHeader reads.
constexpr std::uint32_t kHeaderPayloadBytes = 13;
// A width or height above this fails CheckHeader, so every accepted side fits std::int32_t; for
// example, 0x80000000 is rejected.
constexpr std::uint32_t kLargestDimension = std::numeric_limits<std::int32_t>::max();

// Every fault is stamped as a PNG fault before it is thrown, whatever format it came in with.
[[noreturn]] void Fail(ImagingFault fault) {
  fault.format = PictureFormat::Png;
  throw ImagingError(std::move(fault));
}

[[noreturn]] void Fail(ImagingFailure kind, std::string detail = {}) {
  Fail({kind, PictureFormat::Png, std::move(detail)});
}

// Header faults are DamagedHeader, with the specific check recorded so callers can tell them
// apart.
[[noreturn]] void FailHeader(FailedCheck check, std::string detail) {
  ImagingFault fault(ImagingFailure::DamagedHeader, PictureFormat::Png, std::move(detail));
  fault.check = check;
  Fail(std::move(fault));
}

// For example, Numbered("colour type", 5) gives "colour type 5".
std::string Numbered(const char* field, unsigned value) {
  return std::string(field) + " " + std::to_string(value);
}

// For example, this gives "bit depth 4 for colour type 4".
std::string DepthForType(const PngHeader& header) {
  return Numbered("bit depth", header.bitDepth) + Numbered(" for colour type", header.colourType);
}

bool IsOneOf(std::uint8_t value, std::initializer_list<std::uint8_t> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// payload holds the header's 13 bytes.
PngHeader ParseHeader(std::span<const std::uint8_t> payload) {
  // The payload always holds 13 bytes, so the big-endian reads at offsets 0 and 4 always have a
  // value.
  const ByteReader fields(payload, ByteOrder::BigEndian);
  PngHeader header;
  header.width = fields.u32(0).value();
  header.height = fields.u32(4).value();
  header.bitDepth = payload[8];
  header.colourType = payload[9];
  header.compressionMethod = payload[10];
  header.filterMethod = payload[11];
  header.interlaceMethod = payload[12];
  return header;
}

void CheckBitDepth(const PngHeader& header) {
  const std::uint8_t depth = header.bitDepth;
  switch (header.colourType) {
    case 0:
      if (!IsOneOf(depth, {1, 2, 4, 8, 16}))
        FailHeader(FailedCheck::PngGrayBitDepth, DepthForType(header));
      break;
    // Grey with alpha gets a check of its own for depths below 8, ahead of the general one: depth
    // 4 reports PngGrayAlphaDepth, while depth 12 reports PngBitDepth.
    case 4:
      if (depth < 8)
        FailHeader(FailedCheck::PngGrayAlphaDepth, DepthForType(header));
      if (!IsOneOf(depth, {8, 16}))
        FailHeader(FailedCheck::PngBitDepth, DepthForType(header));
      break;
    case 3:
      if (!IsOneOf(depth, {1, 2, 4, 8}))
        FailHeader(FailedCheck::PngBitDepth, DepthForType(header));
      break;
    // Only colour types 2 and 6 reach this branch, because CheckHeader rejects every other unknown
    // type before calling here.
    default:  // 2 and 6, colour with or without alpha
      if (!IsOneOf(depth, {8, 16}))
        FailHeader(FailedCheck::PngBitDepth, DepthForType(header));
      break;
  }
}

// The checks run in a fixed order, so a header with several faults always
// reports the same one.
void CheckHeader(const PngHeader& header) {
  if (!IsOneOf(header.colourType, {0, 2, 3, 4, 6}))
    FailHeader(FailedCheck::PngColourType, Numbered("colour type", header.colourType));
  // Method 1 of compression and filtering is accepted and read as method 0.
  if (header.compressionMethod > 1) {
    FailHeader(FailedCheck::PngCompression,
               Numbered("compression method", header.compressionMethod));
  }
  if (header.filterMethod > 1)
    FailHeader(FailedCheck::PngFilter, Numbered("filter method", header.filterMethod));
  if (header.interlaceMethod > 1)
    FailHeader(FailedCheck::PngInterlace, Numbered("interlace method", header.interlaceMethod));
  CheckBitDepth(header);
  // A zero or oversized side has no check of its own, so it is reported with FailedCheck::None and
  // the size as its detail.
  if (header.width == 0 || header.height == 0 || header.width > kLargestDimension ||
      header.height > kLargestDimension) {
    FailHeader(FailedCheck::None,
               "size " + std::to_string(header.width) + " x " + std::to_string(header.height));
  }
}

// A frame read straight from the file: the walk passes over the payloads, so
// a piece read around each frame would read them all.
class FrameReads {
 public:
  explicit FrameReads(const ByteSource& source) : source_(source) {}
  std::span<const std::uint8_t> operator()(std::uint64_t offset) {
    return std::span<const std::uint8_t>(frame_.data(), source_.readAt(offset, frame_));
  }

 private:
  const ByteSource& source_;
  std::array<std::uint8_t, PngChunkWalk::kFrameBytes> frame_{};
};

}  // namespace

// PLTE matters only for palette pictures, and tRNS only for grey, RGB and palette pictures, since
// the alpha types carry their own transparency.
bool PngChunkKeptForPixels(std::uint32_t type, const PngHeader& header) {
  if (type == kPngIdat)
    return true;
  if (type == kPngPlte)
    return header.colourType == 3;
  if (type == kPngTrns)
    return header.colourType == 0 || header.colourType == 2 || header.colourType == 3;
  return false;
}

PngChunkScan ScanPngChunks(const ByteSource& source, PngScanExtent extent) {
  const std::vector<std::uint8_t> start = FirstBytesOf(source);
  // The file must start with the PNG signature before any chunk is walked.
  if (FormatBySignature(start) != PictureFormat::Png)
    Fail(WrongStartFault(start, PictureFormat::Png));
  PngChunkScan scan;
  scan.fileBytes = source.size();
  bool haveHeader = false;
  PngChunkWalk walk(scan.fileBytes);
  FrameReads frames(source);
  // Each chunk's frame is read on its own into FrameReads' buffer, and its payload is skipped
  // without being read.
  while (const std::optional<PngChunk> chunk = walk.next(frames)) {
    if (chunk->type == kPngIhdr) {
      if (haveHeader)
        FailHeader(FailedCheck::PngSecondHeader, "two IHDR chunks");
      // A 13-byte IHDR that the file cuts short means the header ends early, while an IHDR of any
      // other stored length is a damaged header.
      if (chunk->bytes < chunk->storedLength && chunk->storedLength == kHeaderPayloadBytes)
        Fail(ImagingFailure::HeaderEndsEarly);
      if (chunk->storedLength != kHeaderPayloadBytes) {
        FailHeader(FailedCheck::None, Numbered("IHDR chunk of", chunk->storedLength) + " bytes");
      }
      std::array<std::uint8_t, kHeaderPayloadBytes> payload{};
      // The array starts zeroed, so bytes that the read does not fill stay at zero.
      source.readAt(chunk->offset, payload);
      scan.header = ParseHeader(payload);
      CheckHeader(scan.header);
      haveHeader = true;
    } else if (chunk->type == kPngPlte || chunk->type == kPngTrns || chunk->type == kPngIdat) {
      // PLTE, tRNS or IDAT arriving before IHDR fails the scan.
      if (!haveHeader)
        FailHeader(FailedCheck::None, "no IHDR chunk first");
      if (chunk->type == kPngIdat) {
        scan.imageDataBytes += chunk->bytes;
        // A header-only scan stops after the first IDAT chunk, so imageDataBytes then counts only
        // that chunk.
        if (extent == PngScanExtent::Header)
          break;
      }
    } else if (chunk->type == kPngExif && !scan.exif) {
      scan.exif = *chunk;
    } else if (chunk->type == kPngIccp && !scan.iccProfile && scan.imageDataBytes == 0) {
      scan.iccProfile = *chunk;
    }
  }
  scan.reachedEnd = walk.reachedEnd();
  // When the header or the image data is missing, a walk that stopped short means the file ended
  // early, while one that reached the end means the chunk is truly absent.
  if (!haveHeader || scan.imageDataBytes == 0) {
    if (!scan.reachedEnd)
      Fail(haveHeader ? ImagingFailure::DataEndsEarly : ImagingFailure::HeaderEndsEarly);
    FailHeader(FailedCheck::None, haveHeader ? "no IDAT chunk" : "no IHDR chunk");
  }
  return scan;
}

}  // namespace tavistry
