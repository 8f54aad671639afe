// The orientation tag read straight from IFD 0's entry table: every read is
// bounds-checked against the block, and no other offset is followed, so a
// damaged, cut or looping block cannot lead the reader astray.
#include "imaging/orientation/ExifOrientation.h"

#include <algorithm>
#include <array>

#include "imaging/io/ByteReader.h"

namespace tavistry {
namespace {

constexpr std::size_t kTiffHeaderBytes = 8;  // byte order, 42, offset of IFD 0
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::size_t kEntryCountBytes = 2;
constexpr std::size_t kEntryBytes = 12;  // tag, type, count, value (or its offset)
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;  // an unsigned 16-bit value

// "Exif" and two zero bytes, before the TIFF header in a JPEG APP1 segment.
constexpr std::array<std::uint8_t, 6> kJpegExifIdentifier{'E', 'x', 'i', 'f', 0, 0};

// The byte order its first two bytes mark: "II" little-endian, "MM" big-endian.
std::optional<ByteOrder> ByteOrderOf(std::span<const std::uint8_t> exif) {
  if (exif[0] == 'I' && exif[1] == 'I')
    return ByteOrder::LittleEndian;
  if (exif[0] == 'M' && exif[1] == 'M')
    return ByteOrder::BigEndian;
  return std::nullopt;
}

// The orientation entry's value, when the entry is the one SHORT the tag is
// defined as; a SHORT's value sits in the first two bytes of the value field.
Orientation ReadOrientationEntry(const ByteReader& tiff, std::uint64_t entry) {
  const std::optional<std::uint16_t> type = tiff.u16(entry + 2);
  const std::optional<std::uint32_t> count = tiff.u32(entry + 4);
  const std::optional<std::uint16_t> value = tiff.u16(entry + 8);
  if (type != kShortType || count != 1u || !value)
    return Orientation::Upright;
  return OrientationFromTagValue(*value);
}

}  // namespace

Orientation ReadExifOrientation(std::span<const std::uint8_t> exif) noexcept {
  if (exif.size() < kTiffHeaderBytes)
    return Orientation::Upright;
  const std::optional<ByteOrder> order = ByteOrderOf(exif);
  if (!order)
    return Orientation::Upright;
  const ByteReader tiff(exif, *order);
  const std::optional<std::uint32_t> ifd = tiff.u32(4);
  if (tiff.u16(2) != kTiffMagic || !ifd)
    return Orientation::Upright;
  const std::optional<std::uint16_t> entries = tiff.u16(*ifd);
  if (!entries)
    return Orientation::Upright;
  // A table cut short by the end of the block is read as far as it goes.
  for (std::uint32_t i = 0; i < *entries; ++i) {
    const std::uint64_t entry = std::uint64_t{*ifd} + kEntryCountBytes + i * kEntryBytes;
    const std::optional<std::uint16_t> tag = tiff.u16(entry);
    if (!tag)
      break;
    if (*tag == kOrientationTag)
      return ReadOrientationEntry(tiff, entry);
  }
  return Orientation::Upright;
}

std::optional<std::span<const std::uint8_t>> ExifOfJpegSegment(
    std::span<const std::uint8_t> payload) noexcept {
  if (payload.size() < kJpegExifIdentifier.size() ||
      !std::equal(kJpegExifIdentifier.begin(), kJpegExifIdentifier.end(), payload.begin())) {
    return std::nullopt;
  }
  return payload.subspan(kJpegExifIdentifier.size());
}

}  // namespace tavistry
