// The size of an icon file, read from its directory without decoding any image.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/format/PictureSize.h"

namespace tavistry {

// The width and height of the directory's first entry (a stored 0 means 256).
// Throws ImagingError "アイコンイメージが不正です" when the bytes are no icon
// directory (a zero-byte file included).
PictureSize ReadIconSize(std::span<const std::uint8_t> file);

}  // namespace tavistry
