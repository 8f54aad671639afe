// The preview decode: one pass of libjpeg straight into the rows of the result,
// libjpeg-turbo writing blue, green, red itself.
#include "imaging/jpeg/JpegPreview.h"

#include "JpegDecompressor.h"
#include "JpegRows.h"
#include "imaging/io/MemorySource.h"

namespace tavistry {

Bitmap DecodeJpegPreview(std::span<const std::uint8_t> jpeg) {
  const MemorySource source(jpeg);
  JpegDecompressor decompressor;
  decompressor.readHeader(source);
  jpeg_decompress_struct& info = decompressor.info();
  info.out_color_space = JCS_EXT_BGR;
  // Smoothing would blur the blocks of an incomplete progressive scan; the
  // preview shows the data exactly as stored.
  info.do_block_smoothing = FALSE;
  decompressor.calculateOutputDimensions();
  CheckOutputBudget(decompressor, 3);  // before libjpeg allocates
  decompressor.startDecompress();

  Bitmap bitmap(static_cast<std::int32_t>(info.output_width),
                static_cast<std::int32_t>(info.output_height), PixelFormat::Bgr24,
                Bitmap::Fill::Uninitialised);
  DecodeRowsInPlace(decompressor, bitmap);
  return bitmap;
}

}  // namespace tavistry
