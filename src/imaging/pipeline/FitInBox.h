// Fitting a size into a box with its proportions kept and never enlarged: the
// sizing rule a slot thumbnail and the sheet layout share. Pure geometry, so
// that the layout can plan a sheet from recorded sizes without any picture.
#pragma once

#include <cstdint>

namespace tavistry {

// width and height go in as the box and come out as the fitted size: the
// source's own size when it fits (the result is then false), otherwise the
// largest size of the source's proportions within the box, each side at least
// 1 (the result is then true: the source has to be scaled).
bool FitInBox(std::int32_t& width, std::int32_t& height, std::int32_t sourceWidth,
              std::int32_t sourceHeight);

}  // namespace tavistry
