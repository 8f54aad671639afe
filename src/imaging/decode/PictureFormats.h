// The table of picture formats a file can be loaded as: the one place that
// says which extensions pick which format, how a file of it is opened and
// whether it has pixels. Adding a format is one line there and a folder with
// its reader (and its name in the open dialog's list of types).
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "imaging/PictureFormat.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

struct PictureFormatEntry {
  PictureFormat format;
  // The file name extensions that pick it, lower case and without the dot;
  // places it does not need are empty.
  std::array<std::string_view, 3> extensions;
  // Reads the header at the start of source into a picture of this format,
  // which keeps the source to decode its pixels from later. Throws
  // ImagingError (its fault telling why) for a file it refuses.
  std::unique_ptr<EncodedPicture> (*open)(std::unique_ptr<ByteSource> source);
  // Whether its pictures have pixels to draw. The kinds that only report a
  // size (icons, metafiles) load from a file by their extension, but neither
  // the open dialog nor the command line offers them, and data without a
  // name is never taken for one.
  bool hasPixels;
};

// Every format, in the order messages list them (JPEG first).
std::span<const PictureFormatEntry> PictureFormats() noexcept;

// The format whose extensions hold extension, compared with ASCII letters
// lower-cased; null for none (an empty extension included).
const PictureFormatEntry* FormatOfExtension(std::string_view extension);

// The entry of format; null for the formats only recognised by their first
// bytes (GIF, TIFF, WebP) and for Unknown.
const PictureFormatEntry* FormatEntryOf(PictureFormat format) noexcept;

// The extensions of the formats with pixels, each with its dot, in table
// order and separated by separator: ".jpg .jpeg .png .bmp .webp ..." for " ".
std::string ExtensionsWithPixels(std::string_view separator);

}  // namespace tavistry
