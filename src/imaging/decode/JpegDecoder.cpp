// JPEG decoding through libjpeg: header reads, and decodes straight into the
// rows of the result Bitmap (libjpeg-turbo writes blue, green, red itself), so
// the pixels are written once and never copied.
#include "imaging/decode/JpegDecoder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "imaging/decode/JpegDecompressor.h"
#include "imaging/decode/JpegRows.h"

namespace tavistry {
namespace {

// Grayscale files are decoded to this many gray levels, the number of colours
// that a palette keeps free of the 20 the system reserves.
constexpr int kGrayLevels = 236;

enum class OutputKind { QuantisedGray, Bgr, Cmyk };

OutputKind OutputKindOf(const jpeg_decompress_struct& info) {
  if (info.jpeg_color_space == JCS_GRAYSCALE)
    return OutputKind::QuantisedGray;
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    return OutputKind::Cmyk;
  }
  return OutputKind::Bgr;
}

void SetOutputParameters(jpeg_decompress_struct& info, OutputKind kind, JpegScale scale) {
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned int>(scale);
  switch (kind) {
    case OutputKind::QuantisedGray:
      info.quantize_colors = TRUE;
      info.desired_number_of_colors = kGrayLevels;
      info.two_pass_quantize = FALSE;
      info.dither_mode = JDITHER_FS;
      break;
    case OutputKind::Cmyk:
      info.out_color_space = JCS_CMYK;  // libjpeg turns YCCK into CMYK
      break;
    case OutputKind::Bgr:
      info.out_color_space = JCS_EXT_BGR;
      break;
  }
}

PixelFormat OutputFormatOf(OutputKind kind) {
  return kind == OutputKind::QuantisedGray ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
}

Bitmap AllocateOutput(const jpeg_decompress_struct& info, OutputKind kind) {
  return Bitmap(static_cast<std::int32_t>(info.output_width),
                static_cast<std::int32_t>(info.output_height), OutputFormatOf(kind),
                Bitmap::Fill::Uninitialised);
}

std::vector<Rgb> GrayTableOf(const jpeg_decompress_struct& info) {
  std::vector<Rgb> table(static_cast<std::size_t>(info.actual_number_of_colors));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::uint8_t level = info.colormap[0][i];
    table[i] = {level, level, level};
  }
  return table;
}

// One ink amount and the key combined into the light that is left, with the
// product of two 0..255 factors scaled back to 0..255, rounded to nearest.
std::uint8_t LightLeft(std::uint8_t inkLight, std::uint8_t keyLight) {
  return static_cast<std::uint8_t>((inkLight * keyLight + 127) / 255);
}

// Adobe's applications store CMYK inverted (0 is full ink), and files with an
// Adobe marker are read that way; other files store the plain ink amounts.
void CmykRowToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width, bool inverted) {
  const std::uint8_t flip = inverted ? 0 : 0xFF;
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const std::uint8_t key = cmyk[3] ^ flip;
    bgr[0] = LightLeft(cmyk[2] ^ flip, key);
    bgr[1] = LightLeft(cmyk[1] ^ flip, key);
    bgr[2] = LightLeft(cmyk[0] ^ flip, key);
  }
}

void DecodeCmykRows(JpegDecompressor& jpeg, Bitmap& bitmap) {
  jpeg_decompress_struct& info = jpeg.info();
  const auto rowsPerRead = static_cast<std::size_t>(std::max(info.rec_outbuf_height, 1));
  const std::size_t rowBytes = std::size_t{info.output_width} * 4;
  std::vector<JSAMPLE> samples(rowsPerRead * rowBytes);
  std::vector<JSAMPROW> rows(rowsPerRead);
  for (std::size_t i = 0; i < rowsPerRead; ++i)
    rows[i] = samples.data() + i * rowBytes;

  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    const JDIMENSION first = info.output_scanline;
    const JDIMENSION read = jpeg.readScanlines(rows.data(), static_cast<JDIMENSION>(rowsPerRead));
    if (read == 0) {
      ClearRowsFrom(bitmap, static_cast<std::int32_t>(first));
      return;
    }
    for (JDIMENSION i = 0; i < read; ++i) {
      CmykRowToBgr(rows[i], bitmap.row(static_cast<std::int32_t>(first + i)), info.output_width,
                   inverted);
    }
  }
}

}  // namespace

JpegHeader ReadJpegHeader(std::span<const std::uint8_t> file) {
  JpegDecompressor jpeg;
  jpeg.readHeader(file);
  const jpeg_decompress_struct& info = jpeg.info();
  return {static_cast<std::int32_t>(info.image_width), static_cast<std::int32_t>(info.image_height),
          info.jpeg_color_space == JCS_GRAYSCALE, info.progressive_mode != FALSE};
}

std::int32_t ScaledSide(std::int32_t side, JpegScale scale) {
  const auto n = static_cast<std::int64_t>(scale);
  return static_cast<std::int32_t>((std::int64_t{side} + n - 1) / n);
}

Bitmap DecodeJpeg(std::span<const std::uint8_t> file, JpegScale scale) {
  JpegDecompressor jpeg;
  jpeg.readHeader(file);
  jpeg_decompress_struct& info = jpeg.info();
  const OutputKind kind = OutputKindOf(info);
  SetOutputParameters(info, kind, scale);
  jpeg.calculateOutputDimensions();
  CheckDecodeBudget(info, BitsPerPixel(OutputFormatOf(kind)) / 8);  // before libjpeg allocates
  jpeg.startDecompress();
  Bitmap bitmap = AllocateOutput(info, kind);
  if (kind == OutputKind::QuantisedGray)
    bitmap.setColourTable(GrayTableOf(info));
  if (kind == OutputKind::Cmyk) {
    DecodeCmykRows(jpeg, bitmap);
  } else {
    DecodeRowsInPlace(jpeg, bitmap);
  }
  return bitmap;
}

}  // namespace tavistry
