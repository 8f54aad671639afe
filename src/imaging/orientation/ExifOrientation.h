// Reading the orientation a camera recorded: the orientation tag of IFD 0 of an
// EXIF block, found in a JPEG file's APP1 "Exif" segment or a PNG file's eXIf
// chunk. Only that one tag is read; a block that does not hold it in a
// well-formed way means the picture is shown as stored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/orientation/Orientation.h"

namespace tavistry {

// The orientation recorded in exif, an EXIF block in TIFF form (byte order
// mark "II" or "MM", the number 42, the offset of IFD 0), as a PNG eXIf chunk
// holds it. Upright unless IFD 0 holds the orientation tag as one SHORT of 1
// to 8. Reads nothing outside exif and follows no offset beyond IFD 0's, so
// any bytes at all give an answer.
Orientation ReadExifOrientation(std::span<const std::uint8_t> exif) noexcept;

// The EXIF block an APP1 segment's payload carries after its "Exif" identifier;
// nothing for other APP1 segments (XMP, for one).
std::optional<std::span<const std::uint8_t>> ExifOfJpegSegment(
    std::span<const std::uint8_t> payload) noexcept;

}  // namespace tavistry
