// How a HEIF or AVIF picture says its colours are meant: the colour profile
// (colr box) of its primary image's handle, read with the boxes.
#pragma once

#include <libheif/heif.h>

#include "imaging/colour/ColourDescription.h"

namespace tavistry {

// The ICC profile of a prof or rICC colour box, as stored; else the code
// points of an nclx one; nothing without either (libheif 1.15 does not report
// an nclx description that only the HEVC or AV1 stream carries). libheif
// names the ICC profile where a file has both. A profile libheif cannot hand
// over counts as none. Throws std::bad_alloc.
ColourDescription HeifColourDescription(const heif_image_handle* handle);

}  // namespace tavistry
