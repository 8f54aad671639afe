// The table of formats and the look-ups every reader of it shares.
#include "imaging/decode/PictureFormats.h"

#include "imaging/bmp/BmpFormat.h"
#include "imaging/heif/HeifFormat.h"
#include "imaging/io/FileExtension.h"
#include "imaging/jpeg/JpegFormat.h"
#include "imaging/png/PngFormat.h"
#include "imaging/sizeonly/SizeOnlyFormats.h"
#include "imaging/webp/WebpFormat.h"

namespace tavistry {
namespace {

// clang-format off
constexpr PictureFormatEntry kPictureFormats[] = {
//  format               extensions              opened by        pixels
    {PictureFormat::Jpeg, {"jpg", "jpeg"},         OpenJpegPicture, true},
    {PictureFormat::Png,  {"png"},                 OpenPngPicture,  true},
    {PictureFormat::Bmp,  {"bmp"},                 OpenBmpPicture,  true},
    {PictureFormat::Icon, {"ico"},                 OpenIconPicture, false},
    {PictureFormat::Wmf,  {"wmf"},                 OpenWmfPicture,  false},
    {PictureFormat::Emf,  {"emf"},                 OpenEmfPicture,  false},
    {PictureFormat::WebP, {"webp"},                OpenWebpPicture, true},
    {PictureFormat::Heif, {"heic", "heif", "hif"}, OpenHeifPicture, true},
    {PictureFormat::Avif, {"avif"},                OpenAvifPicture, true},
};
// clang-format on

}  // namespace

// Hands out the whole table in its declared order, so callers walk the formats in the same order
// as the look-ups below.
std::span<const PictureFormatEntry> PictureFormats() noexcept {
  return kPictureFormats;
}

// Returns the first entry that lists the extension, or null for an empty extension or one that no
// entry lists.
const PictureFormatEntry* FormatOfExtension(std::string_view extension) {
  if (extension.empty())
    return nullptr;
  // The table's names are all lower case, so lowering the written extension lets "JPG" and "Jpeg"
  // match "jpg" and "jpeg".
  const std::string lower = AsciiLowerCase(extension);
  for (const PictureFormatEntry& entry : kPictureFormats) {
    for (const std::string_view name : entry.extensions) {
      if (name == lower)
        return &entry;
    }
  }
  return nullptr;
}

// A linear search of the table; PictureFormat::Unknown has no entry, so it gives null.
const PictureFormatEntry* FormatEntryOf(PictureFormat format) noexcept {
  for (const PictureFormatEntry& entry : kPictureFormats) {
    if (entry.format == format)
      return &entry;
  }
  return nullptr;
}

// Lists only the extensions of formats with pixels, each with a leading dot, in table order. With
// ", " this gives ".jpg, .jpeg, .png, .bmp, .webp, .heic, .heif, .hif, .avif".
std::string ExtensionsWithPixels(std::string_view separator) {
  std::string list;
  for (const PictureFormatEntry& entry : kPictureFormats) {
    if (!entry.hasPixels)
      continue;
    for (const std::string_view name : entry.extensions) {
      if (name.empty())
        continue;
      // The separator goes only between names, so the list never starts or ends with one.
      if (!list.empty())
        list += separator;
      list += ".";
      list += name;
    }
  }
  return list;
}

}  // namespace tavistry
