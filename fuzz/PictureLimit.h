// The largest picture a fuzz target decodes. A few header bytes can announce
// a picture of many megapixels, which the decoder then works through for data
// that is not there: correct, and covered by the decode budget, but each such
// input costs tens of milliseconds under the sanitizers and reaches no code a
// small picture does not, so the targets skip them before decoding, as image
// libraries' own fuzz targets do.
#pragma once

#include <algorithm>
#include <cstdint>

#include "imaging/format/PictureSize.h"

namespace tavistry::fuzz {

// Stored pixels, as the header gives them: a decoder works through all of
// them whatever scale it decodes at (libjpeg's 1/8 decode still reads every
// coefficient of a progressive file). A quarter megapixel still reaches every
// JPEG scale in the picture target (a side above eight thumbnail boxes) and
// costs a few milliseconds under the sanitizers.
inline constexpr std::int64_t kLargestDecodedPixels = std::int64_t{1} << 18;

// Every row and column costs more than its pixels (a row handed on, an RLE
// row painted, a column of the reduction), so a side counts as at least this
// many pixels: a 7 x 147000 BMP took 400 ms in the picture target.
inline constexpr std::int64_t kShortestCountedSide = 64;

// Whether a picture of this stored size is skipped.
constexpr bool TooLargeToDecode(std::int32_t width, std::int32_t height) {
  const std::int64_t countedWidth = std::max<std::int64_t>(width, kShortestCountedSide);
  const std::int64_t countedHeight = std::max<std::int64_t>(height, kShortestCountedSide);
  return countedWidth * countedHeight > kLargestDecodedPixels;
}

constexpr bool TooLargeToDecode(PictureSize size) {
  return TooLargeToDecode(size.width, size.height);
}

}  // namespace tavistry::fuzz
