// The chunk walk in front of libpng: signature, header checks with our own
// texts, and the list of chunks that the pixel decoding needs.
#include "PngChunkScan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "PngErrorTexts.h"
#include "imaging/ImagingError.h"
#include "imaging/format/PictureSignature.h"

namespace tavistry {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrameBytes = 8;  // length and type before the payload
constexpr std::size_t kChunkCrcBytes = 4;
constexpr std::uint32_t kHeaderPayloadBytes = 13;
constexpr std::uint32_t kLargestDimension = std::numeric_limits<std::int32_t>::max();

std::uint32_t ReadBigEndian32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

[[noreturn]] void Fail(const char* text, ImagingFault fault) {
  fault.format = PictureFormat::Png;
  throw ImagingError(text, std::move(fault));
}

[[noreturn]] void Fail(const char* text, ImagingFailure kind, std::string detail = {}) {
  Fail(text, {kind, PictureFormat::Png, std::move(detail)});
}

[[noreturn]] void FailHeader(const char* text, std::string detail) {
  Fail(text, ImagingFailure::DamagedHeader, std::move(detail));
}

std::string Numbered(const char* field, unsigned value) {
  return std::string(field) + " " + std::to_string(value);
}

std::string DepthForType(const PngHeader& header) {
  return Numbered("bit depth", header.bitDepth) + Numbered(" for colour type", header.colourType);
}

bool IsOneOf(std::uint8_t value, std::initializer_list<std::uint8_t> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

PngHeader ParseHeader(std::span<const std::uint8_t> payload) {
  const std::uint8_t* bytes = payload.data();
  PngHeader header;
  header.width = ReadBigEndian32(bytes);
  header.height = ReadBigEndian32(bytes + 4);
  header.bitDepth = bytes[8];
  header.colourType = bytes[9];
  header.compressionMethod = bytes[10];
  header.filterMethod = bytes[11];
  header.interlaceMethod = bytes[12];
  return header;
}

void CheckBitDepth(const PngHeader& header) {
  const std::uint8_t depth = header.bitDepth;
  switch (header.colourType) {
    case 0:
      if (!IsOneOf(depth, {1, 2, 4, 8, 16}))
        FailHeader(png_error_text::kGrayBitDepth, DepthForType(header));
      break;
    case 4:
      if (depth < 8)
        FailHeader(png_error_text::kGrayAlphaBitDepth, DepthForType(header));
      if (!IsOneOf(depth, {8, 16}))
        FailHeader(png_error_text::kBitDepth, DepthForType(header));
      break;
    case 3:
      if (!IsOneOf(depth, {1, 2, 4, 8}))
        FailHeader(png_error_text::kBitDepth, DepthForType(header));
      break;
    default:  // 2 and 6, colour with or without alpha
      if (!IsOneOf(depth, {8, 16}))
        FailHeader(png_error_text::kBitDepth, DepthForType(header));
      break;
  }
}

// The checks run in a fixed order, so a header with several faults always
// reports the same one.
void CheckHeader(const PngHeader& header) {
  if (!IsOneOf(header.colourType, {0, 2, 3, 4, 6}))
    FailHeader(png_error_text::kColourType, Numbered("colour type", header.colourType));
  // Method 1 of compression and filtering is accepted and read as method 0.
  if (header.compressionMethod > 1) {
    FailHeader(png_error_text::kCompression,
               Numbered("compression method", header.compressionMethod));
  }
  if (header.filterMethod > 1)
    FailHeader(png_error_text::kFilter, Numbered("filter method", header.filterMethod));
  if (header.interlaceMethod > 1)
    FailHeader(png_error_text::kInterlace, Numbered("interlace method", header.interlaceMethod));
  CheckBitDepth(header);
  if (header.width == 0 || header.height == 0 || header.width > kLargestDimension ||
      header.height > kLargestDimension) {
    FailHeader(png_error_text::kReadError,
               "size " + std::to_string(header.width) + " x " + std::to_string(header.height));
  }
}

// The palette only matters to indexed files (colour files may carry a suggested
// one), and a tRNS chunk only to files without an alpha channel.
bool KeptForPixels(std::uint32_t type, const PngHeader& header) {
  if (type == kPngIdat)
    return true;
  if (type == kPngPlte)
    return header.colourType == 3;
  if (type == kPngTrns)
    return header.colourType == 0 || header.colourType == 2 || header.colourType == 3;
  return false;
}

}  // namespace

PngChunkScan ScanPngChunks(std::span<const std::uint8_t> file) {
  if (file.size() < kSignature.size() ||
      std::memcmp(file.data(), kSignature.data(), kSignature.size()) != 0) {
    Fail(png_error_text::kNotPng, WrongStartFault(file, PictureFormat::Png));
  }
  PngChunkScan scan;
  scan.fileBytes = file.size();
  bool haveHeader = false;
  std::size_t offset = kSignature.size();
  while (file.size() - offset >= kChunkFrameBytes) {
    const std::uint32_t length = ReadBigEndian32(file.data() + offset);
    const std::uint32_t type = ReadBigEndian32(file.data() + offset + 4);
    const std::size_t payloadStart = offset + kChunkFrameBytes;
    // A chunk cut off by the end of the file keeps the bytes it has.
    const std::size_t payloadBytes = std::min<std::size_t>(length, file.size() - payloadStart);
    const auto payload = file.subspan(payloadStart, payloadBytes);

    if (type == kPngIend) {
      scan.reachedEnd = true;
      break;
    }
    if (type == kPngIhdr) {
      if (haveHeader)
        FailHeader(png_error_text::kTwoHeaders, "two IHDR chunks");
      if (payloadBytes < length && length == kHeaderPayloadBytes)
        Fail(png_error_text::kReadError, ImagingFailure::HeaderEndsEarly);
      if (length != kHeaderPayloadBytes)
        FailHeader(png_error_text::kReadError, Numbered("IHDR chunk of", length) + " bytes");
      scan.header = ParseHeader(payload);
      CheckHeader(scan.header);
      haveHeader = true;
    } else if (type == kPngPlte || type == kPngTrns || type == kPngIdat) {
      if (!haveHeader)
        FailHeader(png_error_text::kReadError, "no IHDR chunk first");
      if (KeptForPixels(type, scan.header))
        scan.pixelChunks.push_back({type, payload});
      if (type == kPngIdat)
        scan.imageDataBytes += payloadBytes;
    } else if (type == kPngExif && !scan.exif) {
      scan.exif = payload;
    }
    if (payloadBytes < length)
      break;
    offset = payloadStart + payloadBytes +
             std::min(kChunkCrcBytes, file.size() - payloadStart - payloadBytes);
  }
  if (!haveHeader || scan.imageDataBytes == 0) {
    if (!scan.reachedEnd)
      Fail(png_error_text::kReadError,
           haveHeader ? ImagingFailure::DataEndsEarly : ImagingFailure::HeaderEndsEarly);
    FailHeader(png_error_text::kReadError, haveHeader ? "no IDAT chunk" : "no IHDR chunk");
  }
  return scan;
}

}  // namespace tavistry
