// The preview decode: one pass of libjpeg straight into the rows of the result,
// libjpeg-turbo writing blue, green, red itself.
#include "imaging/JpegPreview.h"

#include <algorithm>
#include <new>
#include <vector>

#include "imaging/JpegDecompressor.h"

namespace tavistry {
namespace {

// The largest picture the preview decodes, in bytes of 24-bit pixels. Sheets
// are at most 600 x 2520; the cap only stops a damaged header from asking for
// gigabytes before a single row is decoded.
constexpr std::uint64_t kMaxPreviewBytes = std::uint64_t{1} << 30;

void CheckPreviewBudget(const jpeg_decompress_struct& info) {
  const std::uint64_t bytes = std::uint64_t{info.output_width} * info.output_height * 3;
  if (bytes > kMaxPreviewBytes)
    throw std::bad_alloc();
}

// libjpeg's memory source ends short data with an end-of-image marker, so rows
// never run out; should a read come back empty all the same, the rest of the
// picture is black rather than uninitialised memory.
void ClearRowsFrom(Bitmap& bitmap, std::int32_t firstRow) {
  for (std::int32_t y = firstRow; y < bitmap.height(); ++y)
    std::fill_n(bitmap.row(y), bitmap.stride(), std::uint8_t{0});
}

}  // namespace

Bitmap DecodeJpegPreview(std::span<const std::uint8_t> jpeg) {
  JpegDecompressor decompressor;
  decompressor.readHeader(jpeg);
  jpeg_decompress_struct& info = decompressor.info();
  info.out_color_space = JCS_EXT_BGR;
  // Smoothing would blur the blocks of an incomplete progressive scan; the
  // preview shows the data exactly as stored.
  info.do_block_smoothing = FALSE;
  decompressor.calculateOutputDimensions();
  CheckPreviewBudget(info);
  decompressor.startDecompress();

  Bitmap bitmap(static_cast<std::int32_t>(info.output_width),
                static_cast<std::int32_t>(info.output_height), PixelFormat::Bgr24,
                Bitmap::Fill::Uninitialised);
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(bitmap.height()));
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    rows[static_cast<std::size_t>(y)] = bitmap.row(y);
  while (info.output_scanline < info.output_height) {
    const JDIMENSION done = info.output_scanline;
    if (decompressor.readScanlines(rows.data() + done, info.output_height - done) == 0) {
      ClearRowsFrom(bitmap, static_cast<std::int32_t>(done));
      break;
    }
  }
  return bitmap;
}

}  // namespace tavistry
