// PNG files as Picture opens them: the chunks up to the image data checked
// now, the pixels inflated each time they are asked for, the
// file read again in pieces, in the colour type's own layout with the file's
// transparency key.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// What inflates and unfilters a PNG file's image data.
enum class PngInflater : std::uint8_t {
  // ISA-L, with our own unfiltering, for files that are not interlaced and
  // whose zlib header declares the full window; libpng for the rest. Where
  // ISA-L meets damage, or the data does not end as a clean stream does,
  // libpng reads the file again and takes over, so the rows, warnings and
  // failures are libpng's, except that a Huffman code set with unused codes,
  // which zlib refuses, is read.
  Isal,
  // libpng and zlib for every file: the reference the other is held to.
  Libpng,
};

// The PNG picture that source holds, its signature, header and the chunks
// before the image data checked; the picture keeps the source to decode from.
// Throws ImagingError with the PNG reader's texts ("PNG LoadStream: Not PNG
// Format", "Read Header(PNG): ...", "Read Image (PNG): Read Error"), and what
// the source's reads throw.
std::unique_ptr<EncodedPicture> OpenPngPicture(std::unique_ptr<ByteSource> source);
// The same, its image data inflated by the inflater given.
std::unique_ptr<EncodedPicture> OpenPngPicture(std::unique_ptr<ByteSource> source,
                                               PngInflater inflater);

}  // namespace tavistry
