// The largest picture a fuzz target decodes. A few header bytes can announce
// a picture of many megapixels, which the decoder then works through for data
// that is not there: correct, and covered by the decode budget, but each such
// input costs tens of milliseconds under the sanitizers and reaches no code a
// small picture does not, so the targets skip them before decoding, as image
// libraries' own fuzz targets do.
#pragma once

#include <cstdint>

#include "imaging/format/PictureSize.h"

namespace tavistry::fuzz {

// Stored pixels, as the header gives them: a decoder works through all of
// them whatever scale it decodes at (libjpeg's 1/8 decode still reads every
// coefficient of a progressive file). A megapixel keeps every target at
// several hundred inputs a second on one core.
inline constexpr std::int64_t kLargestDecodedPixels = std::int64_t{1} << 20;

// Whether a picture of this stored size is skipped.
constexpr bool TooLargeToDecode(std::int32_t width, std::int32_t height) {
  return std::int64_t{width} * height > kLargestDecodedPixels;
}

constexpr bool TooLargeToDecode(PictureSize size) {
  return TooLargeToDecode(size.width, size.height);
}

}  // namespace tavistry::fuzz
