// Telling a picture's format by its first bytes, for data that comes without a
// name and for saying what a file that fails its decoder looks like.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/PictureFormat.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The format whose signature bytes starts with: JPEG (FF D8), PNG (its 8-byte
// signature), BMP ("BM"), GIF, TIFF (either byte order), WebP, HEIF and AVIF
// (their ftyp box and major brand), icon, placeable
// WMF and EMF; Unknown for anything else, empty data included.
PictureFormat FormatBySignature(std::span<const std::uint8_t> bytes);

// The first bytes of source, as many as FormatBySignature looks at (fewer
// when the source is shorter). Throws what the source's readAt throws.
std::vector<std::uint8_t> FirstBytesOf(const ByteSource& source);

// The bytes a file of format holds at its signature's place (the start for
// JPEG, PNG and BMP; "WEBP" after the RIFF header for WebP; the first of
// TIFF's two; the ftyp box with the first of
// the major brands for HEIF and AVIF); empty for Unknown.
std::span<const std::uint8_t> SignatureOf(PictureFormat format) noexcept;

// The fault of a file that the decoder of expected refuses from its first
// bytes: EmptyFile when it has none, else WrongFormat with what it starts like.
ImagingFault WrongStartFault(std::span<const std::uint8_t> file, PictureFormat expected);

}  // namespace tavistry
