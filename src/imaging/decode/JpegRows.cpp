// Shared JPEG decode steps: the pixel budget and the in-place row loop.
#include "imaging/decode/JpegRows.h"

#include <algorithm>
#include <new>
#include <vector>

namespace tavistry {
namespace {

// Largest pixel buffer a decode may ask for. JPEG sides reach 65500 pixels, so
// a few header bytes can claim 12 GiB; real photographs need far less, and the
// reduced decodes that thumbnails and sheets use never come near it.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{1} << 30;

}  // namespace

void CheckDecodeBudget(const jpeg_decompress_struct& info, int bytesPerPixel) {
  const std::uint64_t bytes = std::uint64_t{info.output_width} * info.output_height *
                              static_cast<std::uint64_t>(bytesPerPixel);
  if (bytes > kMaxDecodedBytes)
    throw std::bad_alloc();
}

// libjpeg's memory source never runs dry (it supplies an end-of-image marker
// when the data ends), so no rows are ever missing; should a read still come
// back empty, the rest of the picture is black rather than stale memory.
void ClearRowsFrom(Bitmap& bitmap, std::int32_t firstRow) {
  for (std::int32_t y = firstRow; y < bitmap.height(); ++y)
    std::fill_n(bitmap.row(y), bitmap.stride(), std::uint8_t{0});
}

void DecodeRowsInPlace(JpegDecompressor& jpeg, Bitmap& bitmap) {
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(bitmap.height()));
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    rows[static_cast<std::size_t>(y)] = bitmap.row(y);
  jpeg_decompress_struct& info = jpeg.info();
  while (info.output_scanline < info.output_height) {
    const JDIMENSION done = info.output_scanline;
    if (jpeg.readScanlines(rows.data() + done, info.output_height - done) == 0) {
      ClearRowsFrom(bitmap, static_cast<std::int32_t>(done));
      return;
    }
  }
}

}  // namespace tavistry
