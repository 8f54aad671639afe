// Sizing rules shared by slot thumbnails and the sheet: fitting a size into a
// box without enlarging, and choosing the coarsest JPEG decode that covers it.
#pragma once

#include <cstdint>

#include "imaging/decode/Picture.h"

namespace tavistry {

// width and height go in as the box and come out as the fitted size. Returns
// false when the source fits as it is (the fitted size is then the source's).
bool FitInBox(std::int32_t& width, std::int32_t& height, std::int32_t sourceWidth,
              std::int32_t sourceHeight);

// For a JPEG picture, sets the coarsest decode scale whose reported size still
// reaches the targets; any other picture is left alone.
void ChooseJpegScale(Picture& picture, std::int32_t targetWidth, std::int32_t targetHeight);

}  // namespace tavistry
