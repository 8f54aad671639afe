// Metafile headers. A placeable WMF starts with a 22-byte header holding a
// bounding box and its units per inch; a standard WMF has only the 18-byte
// header, so its size comes from the records; an EMF header holds its frame.
#include "MetafileSize.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/io/ByteReader.h"
#include "imaging/io/PieceReader.h"

namespace tavistry {
namespace {

constexpr std::int64_t kPixelsPerInch = 96;  // the sizes a desktop reports for drawings
constexpr std::int64_t kHundredthsMmPerInch = 2540;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr std::size_t kStandardHeaderBytes = 18;
constexpr std::uint16_t kStandardHeaderWords = 9;
constexpr std::uint16_t kSetWindowExtent = 0x020C;
constexpr std::uint16_t kEndOfFile = 0x0000;
constexpr std::size_t kRecordHeaderBytes = 6;  // size in words (4 bytes), function (2)

constexpr std::uint32_t kEmfHeaderRecord = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderBytes = 88;

[[noreturn]] void ThrowInvalidMetafile(ImagingFault fault) {
  throw ImagingError(std::move(fault));
}

ImagingFault HeaderEndsEarly(PictureFormat format) {
  return {ImagingFailure::HeaderEndsEarly, format};
}

// extent units at unitsPerInch, as pixels at 96 per inch, rounded to nearest.
std::int32_t ToPixels(std::int64_t extent, std::int64_t unitsPerInch) {
  const std::int64_t pixels =
      (std::llabs(extent) * kPixelsPerInch + unitsPerInch / 2) / unitsPerInch;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(pixels, std::numeric_limits<std::int32_t>::max()));
}

PictureSize PlaceableSize(const ByteReader& file) {
  if (file.size() < kPlaceableHeaderBytes)
    ThrowInvalidMetafile(HeaderEndsEarly(PictureFormat::Wmf));
  const std::int64_t left = file.i16(6).value(), top = file.i16(8).value();
  const std::int64_t right = file.i16(10).value(), bottom = file.i16(12).value();
  const std::uint16_t unitsPerInch = file.u16(14).value();
  if (unitsPerInch == 0) {
    ThrowInvalidMetafile({ImagingFailure::DamagedHeader, PictureFormat::Wmf, "0 units per inch"});
  }
  return {ToPixels(right - left, unitsPerInch), ToPixels(bottom - top, unitsPerInch)};
}

// Walks the records after the standard header up to the end record or the
// end of the data, whichever comes first, reading each record's header and
// passing over the rest; every step is bounded by the file. start holds the
// file's first bytes (FirstBytesOf).
PictureSize StandardSize(std::span<const std::uint8_t> start, const ByteSource& source) {
  const ByteReader header(start, ByteOrder::LittleEndian);
  const std::optional<std::uint16_t> type = header.u16(0);
  const bool isStandardHeader = header.size() >= kStandardHeaderBytes &&
                                header.u16(2) == kStandardHeaderWords &&
                                (type == 1 || type == 2);  // in memory, on disk
  if (!isStandardHeader)
    ThrowInvalidMetafile(WrongStartFault(start, PictureFormat::Wmf));
  PieceReader reader(source);
  std::uint64_t offset = kStandardHeaderBytes;
  for (;;) {
    // A record's header and, for a window extent, the extent after it.
    const ByteReader record(reader.bytes(offset, kRecordHeaderBytes + 4), ByteOrder::LittleEndian);
    if (!record.holds(0, kRecordHeaderBytes))
      break;
    const std::uint64_t recordBytes = std::uint64_t{record.u32(0).value()} * 2;
    const std::uint16_t function = record.u16(4).value();
    if (function == kEndOfFile || recordBytes < kRecordHeaderBytes ||
        recordBytes > source.size() - offset) {
      break;
    }
    if (function == kSetWindowExtent && recordBytes >= kRecordHeaderBytes + 4) {
      // The record stores the height before the width.
      const std::int16_t height = record.i16(6).value();
      const std::int16_t width = record.i16(8).value();
      return {std::abs(width), std::abs(height)};
    }
    offset += recordBytes;
  }
  return {};
}

}  // namespace

PictureSize ReadWmfSize(const ByteSource& source) {
  const std::vector<std::uint8_t> start = FirstBytesOf(source);
  const ByteReader bytes(start, ByteOrder::LittleEndian);
  if (bytes.u32(0) == kPlaceableKey)
    return PlaceableSize(bytes);
  return StandardSize(start, source);
}

PictureSize ReadEmfSize(const ByteSource& source) {
  std::vector<std::uint8_t> bytes(kEmfHeaderBytes);
  bytes.resize(source.readAt(0, bytes));
  const ByteReader file(bytes, ByteOrder::LittleEndian);
  if (file.size() < kEmfHeaderBytes || file.u32(0) != kEmfHeaderRecord ||
      file.u32(40) != kEmfSignature) {
    ThrowInvalidMetafile(FormatBySignature(bytes) == PictureFormat::Emf
                             ? HeaderEndsEarly(PictureFormat::Emf)
                             : WrongStartFault(bytes, PictureFormat::Emf));
  }
  // rclFrame: left, top, right, bottom in hundredths of a millimetre.
  const std::int64_t left = file.i32(24).value(), top = file.i32(28).value();
  const std::int64_t right = file.i32(32).value(), bottom = file.i32(36).value();
  return {ToPixels(right - left, kHundredthsMmPerInch),
          ToPixels(bottom - top, kHundredthsMmPerInch)};
}

}  // namespace tavistry
