// The least decoding a job that fits pictures into a box must do, as the
// yardstick the product's own loading is measured against: each file opened
// once and decoded only as far as the fitted size needs.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/format/PictureSize.h"

namespace tavistry::bench {

// Decodes the picture at path (PNG, BMP or JPEG by its extension) for a square
// box: a JPEG at the coarsest 1/n scale whose size still covers the fitted
// size, every row of a PNG (each row is discarded once decoded), a BMP read
// whole. Returns the size the picture is fitted to. Prints the reason and
// exits the process with status 1 when the file cannot be read.
PictureSize DecodeForBox(const std::string& path, std::int32_t box);

}  // namespace tavistry::bench
