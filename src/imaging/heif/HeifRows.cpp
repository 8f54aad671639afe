// libheif's interleaved rows turned into ours.
#include "HeifRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/AlphaOverWhite.h"
#include "imaging/format/RowBatch.h"

namespace tavistry {
namespace {

// The count pixels of rgb, red first, into bgr, blue first.
void RgbRowToBgr(const std::uint8_t* rgb, std::uint8_t* bgr, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, rgb += 3, bgr += 3) {
    const std::uint8_t red = rgb[0], green = rgb[1], blue = rgb[2];
    bgr[0] = blue;
    bgr[1] = green;
    bgr[2] = red;
  }
}

// One row of libheif's into one of ours: an RGBA row is blended first, into
// the target row, and then turned there.
void ToOurRow(const std::uint8_t* theirs, std::uint8_t* ours, std::size_t width, bool alpha) {
  if (alpha) {
    AlphaOverWhiteRow(theirs, ours, width, 3);
    RgbRowToBgr(ours, ours, width);
  } else {
    RgbRowToBgr(theirs, ours, width);
  }
}

}  // namespace

void SendHeifRows(const heif_image& image, bool alpha, RowSink& sink) {
  RowFormat format;
  format.width = heif_image_get_primary_width(&image);
  format.height = heif_image_get_primary_height(&image);
  format.pixelFormat = PixelFormat::Bgr24;
  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(&image, heif_channel_interleaved, &stride);
  if (plane == nullptr || stride <= 0)
    throw AssertionFailure();  // libheif gives the interleaved plane it was asked for
  sink.begin(format);
  const auto width = static_cast<std::size_t>(format.width);
  RowBatch batch(3 * width);
  for (std::int32_t y = 0; y < format.height;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(RowBatch::kRows, format.height - y));
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* row =
          plane + static_cast<std::ptrdiff_t>(y + static_cast<std::int32_t>(i)) *
                      static_cast<std::ptrdiff_t>(stride);
      ToOurRow(row, batch.row(i), width, alpha);
    }
    batch.sendTo(sink, count);
    y += static_cast<std::int32_t>(count);
  }
}

}  // namespace tavistry
