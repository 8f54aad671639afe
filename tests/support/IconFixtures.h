// Icon files for tests and fuzzing seeds: a directory with one entry, which
// is all a picture reads of an icon (its size).
#pragma once

#include <cstdint>
#include <vector>

#include "support/NamedFile.h"

namespace tavistry::test {

// An icon directory whose one entry is width x height (0 stands for 256),
// 32 bits per pixel, with no image data after it.
std::vector<std::uint8_t> IconFile(std::uint8_t width, std::uint8_t height);

// Icons of an ordinary and of the largest size, for fuzzing seeds.
std::vector<NamedFile> IconSeedFiles();

}  // namespace tavistry::test
