// Windows metafiles (WMF, placeable and standard) and enhanced metafiles (EMF)
// for tests and fuzzing seeds: the headers and records a picture reads for
// its size, and no drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "support/NamedFile.h"

namespace tavistry::test {

// A placeable WMF whose bounding box is 1 x 0.5 inch (96 x 48 pixels).
std::vector<std::uint8_t> PlaceableWmf();

// A standard WMF with a window origin and a window extent of 400 x 300.
std::vector<std::uint8_t> StandardWmf();

// An EMF header whose frame is 1 x 0.5 inch (96 x 48 pixels).
std::vector<std::uint8_t> EnhancedMetafile();

// The three above, for fuzzing seeds.
std::vector<NamedFile> MetafileSeedFiles();

}  // namespace tavistry::test
