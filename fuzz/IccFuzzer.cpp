// Fuzz target for colour profiles: any bytes as the ICC profile of an RGB and
// of a gray picture. Whatever the plan, a conversion must apply to small
// pictures of the 24-bit and indexed forms (with a transparency key) and
// write every pixel; bad bytes may only give a warning, never an exception
// other than std::bad_alloc.
#include <cstdint>
#include <new>
#include <variant>
#include <vector>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "imaging/colour/ColourPlan.h"

namespace {

using tavistry::Bitmap;
using tavistry::PixelFormat;

Bitmap SmallPicture(PixelFormat format) {
  Bitmap picture(16, 4, format, Bitmap::Fill::Zero);
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    const std::size_t bytes = tavistry::RowPixelBytes(picture.width(), format);
    for (std::size_t i = 0; i < bytes; ++i)
      picture.row(y)[i] = static_cast<std::uint8_t>(61 * i + 97 * static_cast<std::size_t>(y));
  }
  if (format == PixelFormat::Indexed8)
    picture.setColourTable({{0, 0, 0}, {255, 255, 255}, {200, 30, 40}, {10, 220, 90}});
  picture.setTransparent(true);
  picture.setTransparentColour({61, 0, 97});
  return picture;
}

void Convert(const tavistry::ColourConversion& conversion) {
  for (const PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Indexed8}) {
    Bitmap picture = SmallPicture(format);
    conversion.apply(picture);
    tavistry::fuzz::ReadEveryPixelByte(picture);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tavistry::IccProfile profile{std::vector<std::uint8_t>(data, data + size)};
  for (const auto colours : {tavistry::PictureColours::Rgb, tavistry::PictureColours::Gray}) {
    try {
      const tavistry::ColourPlan plan = tavistry::PlanColourConversion(profile, colours);
      if (const auto* conversion = std::get_if<tavistry::ColourConversion>(&plan))
        Convert(*conversion);
    } catch (const std::bad_alloc&) {
    }
  }
  return 0;
}
