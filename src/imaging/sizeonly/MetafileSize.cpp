// Metafile headers. A placeable WMF starts with a 22-byte header holding a
// bounding box and its units per inch; a standard WMF has only the 18-byte
// header, so its size comes from the records; an EMF header holds its frame.
#include "MetafileSize.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "LittleEndian.h"
#include "imaging/ImagingError.h"
#include "imaging/format/PictureSignature.h"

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
  throw ImagingError("メタファイルが不正です", std::move(fault));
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

PictureSize PlaceableSize(std::span<const std::uint8_t> file) {
  if (file.size() < kPlaceableHeaderBytes)
    ThrowInvalidMetafile(HeaderEndsEarly(PictureFormat::Wmf));
  const std::int64_t left = ReadI16(file, 6), top = ReadI16(file, 8);
  const std::int64_t right = ReadI16(file, 10), bottom = ReadI16(file, 12);
  const std::uint16_t unitsPerInch = ReadU16(file, 14);
  if (unitsPerInch == 0) {
    ThrowInvalidMetafile({ImagingFailure::DamagedHeader, PictureFormat::Wmf, "0 units per inch"});
  }
  return {ToPixels(right - left, unitsPerInch), ToPixels(bottom - top, unitsPerInch)};
}

// Walks the records after the standard header up to the end record or the
// end of the data, whichever comes first; every step is bounded by the file.
PictureSize StandardSize(std::span<const std::uint8_t> file) {
  const bool isStandardHeader = file.size() >= kStandardHeaderBytes &&
                                ReadU16(file, 2) == kStandardHeaderWords &&
                                (ReadU16(file, 0) == 1 || ReadU16(file, 0) == 2);  // memory, disk
  if (!isStandardHeader)
    ThrowInvalidMetafile(WrongStartFault(file, PictureFormat::Wmf));
  std::size_t offset = kStandardHeaderBytes;
  while (file.size() - offset >= kRecordHeaderBytes) {
    const std::uint64_t recordBytes = std::uint64_t{ReadU32(file, offset)} * 2;
    const std::uint16_t function = ReadU16(file, offset + 4);
    if (function == kEndOfFile || recordBytes < kRecordHeaderBytes ||
        recordBytes > file.size() - offset) {
      break;
    }
    if (function == kSetWindowExtent && recordBytes >= kRecordHeaderBytes + 4) {
      // The record stores the height before the width.
      const std::int16_t height = ReadI16(file, offset + 6);
      const std::int16_t width = ReadI16(file, offset + 8);
      return {std::abs(width), std::abs(height)};
    }
    offset += static_cast<std::size_t>(recordBytes);
  }
  return {};
}

}  // namespace

PictureSize ReadWmfSize(std::span<const std::uint8_t> file) {
  if (file.size() >= 4 && ReadU32(file, 0) == kPlaceableKey)
    return PlaceableSize(file);
  return StandardSize(file);
}

PictureSize ReadEmfSize(std::span<const std::uint8_t> file) {
  if (file.size() < kEmfHeaderBytes || ReadU32(file, 0) != kEmfHeaderRecord ||
      ReadU32(file, 40) != kEmfSignature) {
    ThrowInvalidMetafile(FormatBySignature(file) == PictureFormat::Emf
                             ? HeaderEndsEarly(PictureFormat::Emf)
                             : WrongStartFault(file, PictureFormat::Emf));
  }
  // rclFrame: left, top, right, bottom in hundredths of a millimetre.
  const std::int64_t left = ReadI32(file, 24), top = ReadI32(file, 28);
  const std::int64_t right = ReadI32(file, 32), bottom = ReadI32(file, 36);
  return {ToPixels(right - left, kHundredthsMmPerInch),
          ToPixels(bottom - top, kHundredthsMmPerInch)};
}

}  // namespace tavistry
