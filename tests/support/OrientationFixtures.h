// EXIF blocks made by code (entries of IFD 0 in either byte order), the JPEG
// APP1 segment and PNG eXIf chunk that carry them, and the upright picture
// worked out pixel by pixel from the orientation tag's definition, to compare
// the decoders' upright pictures with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "support/NamedFile.h"

namespace tavistry::test {

enum class ByteOrder { Intel, Motorola };  // "II" little-endian, "MM" big-endian

inline constexpr std::uint16_t kOrientationTag = 0x0112;
inline constexpr std::uint16_t kExifShort = 3;
inline constexpr std::uint16_t kExifLong = 4;

// One entry of an IFD; value fills the entry's value field, a SHORT in its
// first two bytes, anything else as a 32-bit value.
struct ExifEntry {
  std::uint16_t tag = 0;
  std::uint16_t type = kExifShort;
  std::uint32_t count = 1;
  std::uint32_t value = 0;
};

// A TIFF-form block: the header, IFD 0 at ifdOffset (8: right after the
// header; the bytes between are zero) with entries in the order given, and
// the offset of the next IFD.
std::vector<std::uint8_t> WriteExif(ByteOrder order, const std::vector<ExifEntry>& entries,
                                    std::uint32_t ifdOffset = 8, std::uint32_t nextIfd = 0);

// What a camera writes, in short: IFD 0 with the make, the orientation tag of
// value, the resolution unit and a pointer to the EXIF sub-IFD.
std::vector<std::uint8_t> CameraExif(std::uint16_t value, ByteOrder order);

// jpeg with an APP1 segment of payload inserted right after its start marker.
std::vector<std::uint8_t> WithApp1Segment(const std::vector<std::uint8_t>& jpeg,
                                          const std::vector<std::uint8_t>& payload);

// jpeg with exif in an APP1 "Exif" segment after its start marker.
std::vector<std::uint8_t> WithJpegExif(const std::vector<std::uint8_t>& jpeg,
                                       const std::vector<std::uint8_t>& exif);

// png with exif in an eXIf chunk before its image data.
std::vector<std::uint8_t> WithPngExif(const std::vector<std::uint8_t>& png,
                                      const std::vector<std::uint8_t>& exif);

// The upright picture of stored, a picture stored in orientation (1 to 8):
// each upright pixel looked up where the definition puts it (orientation 6,
// for one, stores the upright picture's top row as its left column, bottom
// up), in 24 bits, with stored's transparency key.
Bitmap UprightReference(const Bitmap& stored, int orientation);

// Where upright differs from the upright picture of stored (UprightReference):
// pixel format, size, a pixel's colour, colour table or transparency key, in
// words; nothing when they agree.
std::optional<std::string> UprightMismatch(const Bitmap& upright, const Bitmap& stored,
                                           int orientation);

// EXIF blocks in TIFF form, well formed and not, and one as a JPEG APP1
// segment's payload, for the reader's seeds.
std::vector<NamedFile> ExifSeedFiles();

}  // namespace tavistry::test
