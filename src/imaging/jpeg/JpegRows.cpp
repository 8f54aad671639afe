// Shared JPEG decode steps: the budget checks and the in-place row loop.
#include "JpegRows.h"

#include <algorithm>
#include <new>
#include <vector>

namespace tavistry {
void CheckOutputBudget(const JpegDecompressor& jpeg, int bytesPerPixel) {
  const jpeg_decompress_struct& info = jpeg.info();
  const std::uint64_t bytes = std::uint64_t{info.output_width} * info.output_height *
                              static_cast<std::uint64_t>(bytesPerPixel);
  if (bytes > jpeg.budget())
    throw std::bad_alloc();
}

void CheckCoefficientBudget(const JpegDecompressor& jpeg) {
  const jpeg_decompress_struct& info = jpeg.info();
  constexpr std::uint64_t kBytesPerBlock = DCTSIZE2 * sizeof(JCOEF);
  std::uint64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    bytes += std::uint64_t{component.width_in_blocks} * component.height_in_blocks * kBytesPerBlock;
  }
  if (bytes > jpeg.budget())
    throw std::bad_alloc();
}

// The source manager never runs dry (it supplies an end-of-image marker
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
  jpeg.finishDecompress();
}

}  // namespace tavistry
