// Fitting a picture's size into a box without enlarging it, and choosing the
// coarsest reduced JPEG decode whose size still covers what a caller needs.
#include "imaging/fitting/Fitting.h"

#include <array>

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

void ChooseJpegScale(Picture& picture, std::int32_t targetWidth, std::int32_t targetHeight) {
  if (!picture.isJpeg())
    return;
  // The height is asked first, and the width only when the height reaches its
  // target: for a zero-byte file the height query is the one that fails.
  const auto fallsShort = [&] {
    return picture.height() < targetHeight || picture.width() < targetWidth;
  };
  constexpr std::array kFinerScales{JpegScale::Quarter, JpegScale::Half, JpegScale::Full};
  picture.setDecodeScale(JpegScale::Eighth);
  for (const JpegScale finer : kFinerScales) {
    if (!fallsShort())
      return;
    picture.setDecodeScale(finer);
  }
}

}  // namespace tavistry
