// The floor's decoders: libjpeg and libpng called directly, streaming from
// the file, with rows decoded into one small buffer and dropped. Errors end
// the process: the floor only ever runs on valid benchmark inputs.
#include "FloorDecode.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// After the standard headers: jpeglib.h uses size_t and FILE without including them.
#include <jpeglib.h>
#include <png.h>

#include "imaging/decode/PictureFormats.h"
#include "imaging/io/FileExtension.h"
#include "imaging/pipeline/FitInBox.h"

namespace tavistry::bench {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
  std::exit(1);
}

struct CloseFile {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

File Open(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file)
    Fail(path, "cannot open");
  return file;
}

PictureSize Fitted(std::int32_t width, std::int32_t height, std::int32_t box) {
  PictureSize fitted{box, box};
  FitInBox(fitted.width, fitted.height, width, height);
  return fitted;
}

// libjpeg's default error handler prints the message and exits.
PictureSize DecodeJpeg(const std::string& path, std::int32_t box) {
  const File file = Open(path);
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  const PictureSize fitted = Fitted(static_cast<std::int32_t>(info.image_width),
                                    static_cast<std::int32_t>(info.image_height), box);
  // The coarsest of 1/8, 1/4, 1/2 and 1/1 whose output still reaches the
  // fitted size, as the product chooses it.
  for (unsigned int denominator = 8;; denominator /= 2) {
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_calc_output_dimensions(&info);
    if (denominator == 1 || (std::int64_t{info.output_width} >= fitted.width &&
                             std::int64_t{info.output_height} >= fitted.height)) {
      break;
    }
  }
  jpeg_start_decompress(&info);
  const auto rowsPerRead = static_cast<std::size_t>(info.rec_outbuf_height);
  const std::size_t rowBytes = std::size_t{info.output_width} * info.output_components;
  std::vector<JSAMPLE> samples(rowsPerRead * rowBytes);
  std::vector<JSAMPROW> rows(rowsPerRead);
  for (std::size_t i = 0; i < rowsPerRead; ++i)
    rows[i] = samples.data() + i * rowBytes;
  while (info.output_scanline < info.output_height)
    jpeg_read_scanlines(&info, rows.data(), static_cast<JDIMENSION>(rowsPerRead));
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return fitted;
}

[[noreturn]] void FailPng(png_structp png, png_const_charp message) {
  Fail(*static_cast<const std::string*>(png_get_error_ptr(png)), message);
}

// Rows come out in the file's own layout (no conversion, 16-bit samples
// kept); checksums are not verified, as the product does not verify them.
PictureSize DecodePng(const std::string& path, std::int32_t box) {
  const File file = Open(path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&path),
                                           FailPng, nullptr);
  png_infop info = png_create_info_struct(png);
  if (png == nullptr || info == nullptr)
    Fail(path, "libpng cannot start");
  png_init_io(png, file.get());
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_read_info(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const auto height = static_cast<std::int32_t>(png_get_image_height(png, info));
  const PictureSize fitted =
      Fitted(static_cast<std::int32_t>(png_get_image_width(png, info)), height, box);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (int pass = 0; pass < passes; ++pass) {
    for (std::int32_t y = 0; y < height; ++y)
      png_read_row(png, row.data(), nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return fitted;
}

// Any BMP reader has to take in the whole file; its pixels need no inflating.
PictureSize ReadBmp(const std::string& path, std::int32_t box) {
  const File file = Open(path);
  std::vector<std::uint8_t> bytes(1 << 16);
  std::size_t total = 0, got = 0;
  std::int32_t width = 0, height = 0;
  while ((got = std::fread(bytes.data(), 1, bytes.size(), file.get())) > 0) {
    if (total == 0 && got >= 26) {  // the info header's width and height
      width = static_cast<std::int32_t>(bytes[18] | bytes[19] << 8 | bytes[20] << 16 |
                                        std::uint32_t{bytes[21]} << 24);
      height = static_cast<std::int32_t>(bytes[22] | bytes[23] << 8 | bytes[24] << 16 |
                                         std::uint32_t{bytes[25]} << 24);
    }
    total += got;
  }
  return Fitted(width, height < 0 ? -height : height, box);
}

}  // namespace

PictureSize DecodeForBox(const std::string& path, std::int32_t box) {
  const PictureFormatEntry* format = FormatOfExtension(ExtensionOf(path));
  switch (format != nullptr ? format->format : PictureFormat::Unknown) {
    case PictureFormat::Jpeg:
      return DecodeJpeg(path, box);
    case PictureFormat::Png:
      return DecodePng(path, box);
    case PictureFormat::Bmp:
      return ReadBmp(path, box);
    default:
      Fail(path, "not a PNG, BMP or JPEG file name");
  }
}

}  // namespace tavistry::bench
