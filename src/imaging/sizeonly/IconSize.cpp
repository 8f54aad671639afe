// Icon directory parsing: a 6-byte header (reserved 0, type 1, entry count)
// followed by 16-byte entries whose first two bytes are width and height.
#include "IconSize.h"

#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/io/ByteReader.h"

namespace tavistry {
namespace {

constexpr std::size_t kDirectoryHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint16_t kIconType = 1;
// A side is stored in one byte; 0 stands for the 256 that does not fit.
constexpr std::int32_t kSideOfZero = 256;

std::int32_t SideOf(std::uint8_t stored) {
  return stored == 0 ? kSideOfZero : stored;
}

// The fault of a file that is no icon directory, from the first check it fails.
ImagingFault FaultOf(std::span<const std::uint8_t> file) {
  if (FormatBySignature(file) != PictureFormat::Icon)
    return WrongStartFault(file, PictureFormat::Icon);
  if (file.size() < kDirectoryHeaderBytes + kEntryBytes)
    return {ImagingFailure::HeaderEndsEarly, PictureFormat::Icon};
  return {ImagingFailure::DamagedHeader, PictureFormat::Icon, "no images"};
}

}  // namespace

PictureSize ReadIconSize(const ByteSource& source) {
  // The directory's start, or the first bytes that tell what the file is.
  const std::vector<std::uint8_t> file = FirstBytesOf(source);
  const ByteReader bytes(file, ByteOrder::LittleEndian);
  if (file.size() < kDirectoryHeaderBytes + kEntryBytes || bytes.u16(0) != 0 ||
      bytes.u16(2) != kIconType || bytes.u16(4) == 0) {
    throw ImagingError(FaultOf(file));
  }
  const std::size_t entry = kDirectoryHeaderBytes;
  return {SideOf(file[entry]), SideOf(file[entry + 1])};
}

}  // namespace tavistry
