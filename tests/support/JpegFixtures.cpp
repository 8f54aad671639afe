// JPEG fixtures encoded with libjpeg from generated pixels, and a plain libjpeg
// decode as the reference. Fixtures are valid by construction, so libjpeg's
// default error handler (which ends the process) only fires on a broken test.
#include "support/JpegFixtures.h"

#include <cstdlib>
#include <stdexcept>

#include "support/OrientationFixtures.h"

namespace tavistry::test {
namespace {

// Installed as emit_message, so libjpeg's warnings and trace messages are dropped instead of
// printed.
void IgnoreMessage(j_common_ptr, int) {}

// libjpeg's memory destination, released when the encode is done.
struct MemoryDestination {
  unsigned char* data = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates and grows this buffer with malloc, so it is given back with std::free.
  ~MemoryDestination() { std::free(data); }
};

// destination is declared last, so it is destroyed after ~Encoder's jpeg_destroy_compress has run.
struct Encoder {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  MemoryDestination destination;

  // in_color_space must be set before jpeg_set_defaults, which derives the file's colour space and
  // sampling from it. Callers then adjust quality, sampling and progression before calling encode.
  Encoder(int width, int height, int components, J_COLOR_SPACE space) {
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &destination.data, &destination.size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
  }
  ~Encoder() { jpeg_destroy_compress(&info); }

  // Meant for one call per encoder: it starts, writes every row and finishes. pixels must hold
  // width x height x components bytes, row-major. The result copies libjpeg's buffer, which
  // destination still owns.
  std::vector<std::uint8_t> encode(const std::vector<std::uint8_t>& pixels) {
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(info.image_width) *
                                 static_cast<std::size_t>(info.input_components);
    while (info.next_scanline < info.image_height) {
      // Row n starts at n x rowBytes in the packed pixels.
      auto* row = const_cast<JSAMPLE*>(pixels.data() + info.next_scanline * rowBytes);
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return {destination.data, destination.data + destination.size};
  }
};

// Mixes a slope, a channel offset and a (x * y) % 23 term so that neighbouring pixels differ. At x
// = 2, y = 3, channel 1 this is 14 + 9 + 80 + 30 = 133; larger sums wrap modulo 256.
std::uint8_t PatternSample(int x, int y, int channel) {
  return static_cast<std::uint8_t>((x * 7 + y * 3 + channel * 80 + ((x * y) % 23) * 5) & 0xFF);
}

std::vector<std::uint8_t> PatternPixels(int width, int height, int components) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                 static_cast<std::size_t>(components));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c)
        pixels.push_back(PatternSample(x, y, c));
    }
  }
  return pixels;
}

// Offset of the first frame header's precision byte (after marker and length).
std::size_t FrameHeaderOffset(const std::vector<std::uint8_t>& file) {
  // Starts after the two start-of-image bytes and looks for a start-of-frame marker: 0xC0 to 0xCF,
  // except 0xC4, 0xC8 and 0xCC, which are not frame headers. The bound i + 9 < size keeps the
  // marker, length, precision and both sides inside the file.
  for (std::size_t i = 2; i + 9 < file.size(); ++i) {
    const std::uint8_t marker = file[i + 1];
    if (file[i] == 0xFF && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
        marker != 0xCC) {
      // i + 4 skips 0xFF, the marker and the two length bytes.
      return i + 4;
    }
  }
  throw std::runtime_error("fixture has no frame header");
}

}  // namespace

std::vector<std::uint8_t> MakeJpeg(int width, int height, JpegLayout layout, int quality) {
  const bool gray = layout == JpegLayout::Gray || layout == JpegLayout::ProgressiveGray;
  Encoder encoder(width, height, gray ? 1 : 3, gray ? JCS_GRAYSCALE : JCS_RGB);
  jpeg_set_quality(&encoder.info, quality, TRUE);
  // jpeg_set_defaults gives the luma component 2 x 2 sampling (4:2:0); setting it to 1 x 1 makes
  // all three components full size.
  if (layout == JpegLayout::Ycc444) {
    encoder.info.comp_info[0].h_samp_factor = 1;
    encoder.info.comp_info[0].v_samp_factor = 1;
  }
  if (layout == JpegLayout::Progressive420 || layout == JpegLayout::ProgressiveGray) {
    jpeg_simple_progression(&encoder.info);
  }
  // A restart marker follows every row of MCUs.
  if (layout == JpegLayout::RestartIntervals)
    encoder.info.restart_in_rows = 1;
  if (layout == JpegLayout::ArithmeticCoded)
    encoder.info.arith_code = TRUE;
  // The pixels match the component count given to the encoder: one for the gray layouts, three for
  // the rest.
  return encoder.encode(PatternPixels(width, height, gray ? 1 : 3));
}

std::vector<std::uint8_t> MakeFourComponentJpeg(int width, int height, const std::uint8_t cmyk[4],
                                                bool ycck, bool adobeMarker) {
  // The input is always CMYK; with ycck, libjpeg converts it to YCCK in the file. The Adobe marker
  // is written only when adobeMarker is set.
  Encoder encoder(width, height, 4, JCS_CMYK);
  jpeg_set_colorspace(&encoder.info, ycck ? JCS_YCCK : JCS_CMYK);
  jpeg_set_quality(&encoder.info, 100, TRUE);
  encoder.info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  std::vector<std::uint8_t> pixels;
  // Every pixel carries the same four ink values, so a decode can be checked against a single
  // colour.
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), cmyk, cmyk + 4);
  return encoder.encode(pixels);
}

std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> file, int width, int height) {
  const std::size_t at = FrameHeaderOffset(file);
  // Height comes before width, each big-endian, right after the precision byte: a width of 300 is
  // written as 0x01, 0x2C.
  file[at + 1] = static_cast<std::uint8_t>(height >> 8);
  file[at + 2] = static_cast<std::uint8_t>(height);
  file[at + 3] = static_cast<std::uint8_t>(width >> 8);
  file[at + 4] = static_cast<std::uint8_t>(width);
  return file;
}

std::vector<std::uint8_t> WithJpegSegment(const std::vector<std::uint8_t>& jpeg,
                                          std::uint8_t marker,
                                          const std::vector<std::uint8_t>& payload) {
  // A 14-byte payload gives a length of 16, written as 0x00, 0x10; the limit keeps the length
  // within its two-byte field.
  const std::size_t length = payload.size() + 2;  // the length counts itself
  if (length > 0xFFFF)
    throw std::invalid_argument("segment payload too long");
  // The start marker, then the segment: its marker, its length and the payload.
  std::vector<std::uint8_t> result{jpeg[0],
                                   jpeg[1],
                                   0xFF,
                                   marker,
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length)};
  result.insert(result.end(), payload.begin(), payload.end());
  // The rest of the original follows unchanged, so the new segment is the first one after the
  // start marker.
  result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
  return result;
}

std::vector<std::uint8_t> WithPrecision(std::vector<std::uint8_t> file, int precision) {
  file[FrameHeaderOffset(file)] = static_cast<std::uint8_t>(precision);
  return file;
}

// scaleDenominator sets libjpeg's 1/N scaling. Output sizes are read after jpeg_start_decompress,
// which rounds up: 45 x 29 at 2 gives 23 x 15.
ReferenceDecode DecodeWithLibjpeg(const std::vector<std::uint8_t>& file, int scaleDenominator) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.emit_message = IgnoreMessage;  // a cut-short file only warns
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), file.size());
  jpeg_read_header(&info, TRUE);
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned int>(scaleDenominator);
  const bool gray = info.jpeg_color_space == JCS_GRAYSCALE;
  if (gray) {
    // Gray files are decoded through a 236-colour quantiser, so samples hold colormap indices and
    // grayTable maps each index to its gray level.
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = 236;
  } else {
    info.out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(&info);

  ReferenceDecode result;
  result.width = static_cast<int>(info.output_width);
  result.height = static_cast<int>(info.output_height);
  result.components = info.output_components;
  const std::size_t rowBytes =
      static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.components);
  result.samples.resize(rowBytes * static_cast<std::size_t>(result.height));
  while (info.output_scanline < info.output_height) {
    JSAMPLE* row = result.samples.data() + info.output_scanline * rowBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (gray) {
    // The colormap belongs to libjpeg and is freed by jpeg_destroy_decompress, so it is copied
    // before that call.
    result.grayTable.assign(info.colormap[0], info.colormap[0] + info.actual_number_of_colors);
  }
  jpeg_destroy_decompress(&info);
  return result;
}

std::vector<NamedFile> JpegSeedFiles() {
  // Each JpegLayout appears once at small, mostly odd sizes, followed by CMYK and YCCK files and
  // the EXIF-oriented copies.
  std::vector<NamedFile> seeds{
      {"ycc420.jpg", MakeJpeg(45, 29, JpegLayout::Ycc420, 75)},
      {"ycc444.jpg", MakeJpeg(17, 9, JpegLayout::Ycc444, 50)},
      {"progressive.jpg", MakeJpeg(33, 21, JpegLayout::Progressive420, 75)},
      {"gray.jpg", MakeJpeg(19, 23, JpegLayout::Gray, 75)},
      {"progressive-gray.jpg", MakeJpeg(16, 16, JpegLayout::ProgressiveGray, 75)},
      {"restarts.jpg", MakeJpeg(40, 24, JpegLayout::RestartIntervals, 60)},
      {"arithmetic.jpg", MakeJpeg(24, 16, JpegLayout::ArithmeticCoded, 60)},
  };
  const std::uint8_t ink[4] = {30, 120, 200, 90};
  seeds.push_back({"cmyk-adobe.jpg", MakeFourComponentJpeg(8, 8, ink, false, true)});
  seeds.push_back({"ycck.jpg", MakeFourComponentJpeg(16, 8, ink, true, true)});
  // EXIF orientations that turn the picture, in both byte orders.
  const std::vector<std::uint8_t> photo = MakeJpeg(21, 13, JpegLayout::Ycc420, 75);
  seeds.push_back({"exif-6.jpg", WithJpegExif(photo, CameraExif(6, ByteOrder::Intel))});
  seeds.push_back({"exif-3.jpg", WithJpegExif(photo, CameraExif(3, ByteOrder::Motorola))});
  return seeds;
}

}  // namespace tavistry::test
