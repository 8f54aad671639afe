// Drawing onto the sheet, row by row: a plain copy for opaque pictures and a
// per-pixel key test for pictures with a transparency key.
#include "sheet/SheetDrawing.h"

#include <algorithm>
#include <cstring>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

constexpr std::size_t kBytesPerPixel = 3;

void CopyKeyed(const std::uint8_t* source, std::uint8_t* target, std::int32_t count,
               Rgb key) noexcept {
  for (std::int32_t x = 0; x < count; ++x, source += 3, target += 3) {
    const bool isKey = source[0] == key.blue && source[1] == key.green && source[2] == key.red;
    if (isKey)
      continue;
    target[0] = source[0];
    target[1] = source[1];
    target[2] = source[2];
  }
}

}  // namespace

void DrawPicture(Bitmap& sheet, const Bitmap& picture, std::int32_t column, std::int32_t row) {
  if (picture.empty())
    return;
  if (sheet.pixelFormat() != PixelFormat::Bgr24 || picture.pixelFormat() != PixelFormat::Bgr24) {
    throw AssertionFailure();
  }

  // The visible part in picture coordinates, in 64 bits so that no offset can
  // overflow on the way.
  const std::int64_t firstX = std::max<std::int64_t>(0, -std::int64_t{column});
  const std::int64_t firstY = std::max<std::int64_t>(0, -std::int64_t{row});
  const std::int64_t endX =
      std::min<std::int64_t>(picture.width(), std::int64_t{sheet.width()} - column);
  const std::int64_t endY =
      std::min<std::int64_t>(picture.height(), std::int64_t{sheet.height()} - row);
  if (firstX >= endX || firstY >= endY)
    return;

  const auto count = static_cast<std::int32_t>(endX - firstX);
  const auto sourceOffset = static_cast<std::size_t>(firstX) * kBytesPerPixel;
  const auto targetOffset = static_cast<std::size_t>(firstX + column) * kBytesPerPixel;
  for (std::int64_t y = firstY; y < endY; ++y) {
    const std::uint8_t* source = picture.row(static_cast<std::int32_t>(y)) + sourceOffset;
    std::uint8_t* target = sheet.row(static_cast<std::int32_t>(y + row)) + targetOffset;
    if (picture.transparent()) {
      CopyKeyed(source, target, count, picture.transparentColour());
    } else {
      std::memcpy(target, source, static_cast<std::size_t>(count) * kBytesPerPixel);
    }
  }
}

}  // namespace tavistry
