// Fitting a size into a box: the binding side is found by comparing exact
// fractions, and the other side is truncated from a 64-bit product.
#include "imaging/pipeline/FitInBox.h"

namespace tavistry {

bool FitInBox(std::int32_t& width, std::int32_t& height, std::int32_t sourceWidth,
              std::int32_t sourceHeight) {
  if (sourceHeight <= height && sourceWidth <= width) {
    width = sourceWidth;
    height = sourceHeight;
    return false;
  }
  // width / sourceWidth < height / sourceHeight, cross-multiplied so that the
  // comparison is exact; 64 bits hold every product of two 32-bit sides.
  const std::int64_t widthRatio = std::int64_t{width} * sourceHeight;
  const std::int64_t heightRatio = std::int64_t{height} * sourceWidth;
  if (widthRatio < heightRatio) {
    height = static_cast<std::int32_t>(widthRatio / sourceWidth);
  } else {  // ties go to the height
    width = static_cast<std::int32_t>(heightRatio / sourceHeight);
  }
  // A very thin source would round its short side to nothing; keep one pixel.
  if (height < 1)
    height = 1;
  if (width < 1)
    width = 1;
  return true;
}

}  // namespace tavistry
