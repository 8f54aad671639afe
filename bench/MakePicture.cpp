// Writes the large photograph-like benchmark inputs row by row, so that a
// 40000 x 40000 picture never has to be held in memory: PNG through libpng
// (its default filter choice and compression, as most tools write them),
// JPEG through libjpeg, and lossy WebP through libwebp (whole, as its simple
// encoder takes it).
// Usage: tavistry-bench-picture KIND WIDTH HEIGHT OUTPUT [SEED [LEVEL [GRAIN]]]
//   KIND: png-rgb8, png-gray8, png-rgb16, png-black (8-bit RGB, every pixel 0),
//         jpeg-progressive-444 (quality 92, no chroma subsampling),
//         jpeg-display-p3 (baseline, quality 92, 4:2:0, as a phone or camera
//         writes it, tagged with a Display P3 ICC profile in APP2 segments),
//         webp-lossy (quality 90)
//   SEED picks the content (1), LEVEL the PNG compression level (zlib's
//   default), GRAIN the sensor grain's deviation in tenths of a level of 255
//   (100)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

// After the standard headers: jpeglib.h uses size_t and FILE without including them.
#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include "imaging/colour/NclxProfile.h"

namespace {

constexpr int kJpegQuality = 92;
// What web shops and phones' sharing often write: a little below the JPEG's.
constexpr float kWebpQuality = 90;

// The grain of a camera's sensor at ordinary light, in tenths of a level of
// 255: a deviation of 10 levels, which leaves a PNG of it little to compress.
constexpr int kSensorGrainTenths = 100;

// A small deterministic generator (xorshift64*): the same seed gives the same
// file on every machine, unlike the standard library's distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  std::int32_t below(std::int32_t limit) {
    return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(limit));
  }

 private:
  std::uint64_t state_;
};

struct Shape {
  bool ellipse;
  std::int32_t left, top, width, height;
  std::uint16_t colour[3];
};

// Photograph-like content on the 16-bit scale, made one row at a time: large
// smooth colour fields (a 16 x 12 grid of random colours, interpolated),
// objects with hard edges, and sensor grain of about 10 levels in 255.
class PhotoRows {
 public:
  static constexpr int kGridColumns = 16, kGridRows = 12, kShapes = 40;

  PhotoRows(std::int32_t width, std::int32_t height, std::uint64_t seed, int grainTenths)
      : width_(width),
        height_(height),
        grainTenths_(grainTenths),
        random_(seed),
        row_(3 * std::size_t(width)) {
    columnSteps_.reserve(std::size_t(width));
    for (std::int32_t x = 0; x < width; ++x)
      columnSteps_.push_back(StepAt(x, width, kGridColumns));
    for (auto& sample : grid_)
      sample = static_cast<std::uint16_t>(random_.below(256) * 257);
    for (Shape& shape : shapes_) {
      shape.ellipse = random_.below(2) == 0;
      shape.left = random_.below(width);
      shape.top = random_.below(height);
      shape.width = std::max(1, width / 20 + random_.below(std::max(1, width / 4 - width / 20)));
      shape.height =
          std::max(1, height / 20 + random_.below(std::max(1, height / 4 - height / 20)));
      for (auto& channel : shape.colour)
        channel = static_cast<std::uint16_t>(random_.below(256) * 257);
    }
  }

  // Red, green, blue of row y, 0..65535 each.
  const std::vector<std::uint16_t>& row(std::int32_t y) {
    paintField(y);
    for (const Shape& shape : shapes_)
      paintShape(shape, y);
    addGrain();
    return row_;
  }

 private:
  // Where a position falls between two grid points: the nearer grid index below
  // and the fraction of the way to the next one, in 16.16 fixed point.
  struct GridStep {
    int below, above;
    std::int64_t fraction;
  };

  static GridStep StepAt(std::int64_t position, std::int64_t length, int gridPoints) {
    const std::int64_t scaled =
        position * (gridPoints - 1) * 65536 / std::max<std::int64_t>(1, length - 1);
    const auto below = static_cast<int>(scaled >> 16);
    return {below, std::min(below + 1, gridPoints - 1), scaled & 0xFFFF};
  }

  // Bilinear interpolation of the grid: first down the columns, then along the row.
  void paintField(std::int32_t y) {
    const GridStep down = StepAt(y, height_, kGridRows);
    std::int64_t column[kGridColumns][3];
    for (int gx = 0; gx < kGridColumns; ++gx) {
      for (int c = 0; c < 3; ++c) {
        const std::int64_t a = gridAt(gx, down.below, c), b = gridAt(gx, down.above, c);
        column[gx][c] = a + (((b - a) * down.fraction) >> 16);
      }
    }
    for (std::int32_t x = 0; x < width_; ++x) {
      const GridStep& along = columnSteps_[std::size_t(x)];
      for (int c = 0; c < 3; ++c) {
        const std::int64_t a = column[along.below][c], b = column[along.above][c];
        row_[3 * std::size_t(x) + c] =
            static_cast<std::uint16_t>(a + (((b - a) * along.fraction) >> 16));
      }
    }
  }

  std::int64_t gridAt(int x, int y, int c) const { return grid_[(y * kGridColumns + x) * 3 + c]; }

  void paintShape(const Shape& shape, std::int32_t y) {
    if (y < shape.top || y >= shape.top + shape.height)
      return;
    std::int32_t from = shape.left, to = shape.left + shape.width;
    if (shape.ellipse) {
      // Half the chord at this row: sqrt(1 - dy^2) of the half width.
      const double dy = (y - shape.top + 0.5) / shape.height * 2 - 1;
      const double half = shape.width / 2.0 * std::sqrt(std::max(0.0, 1 - dy * dy));
      const double centre = shape.left + shape.width / 2.0;
      from = static_cast<std::int32_t>(centre - half);
      to = static_cast<std::int32_t>(centre + half);
    }
    from = std::max(from, 0);
    to = std::min(to, width_);
    for (std::int32_t x = from; x < to; ++x) {
      std::memcpy(&row_[3 * std::size_t(x)], shape.colour, sizeof shape.colour);
    }
  }

  // Four uniform bytes summed are close to normal (mean 510, deviation 148);
  // scaled so that the deviation is grainTenths_ tenths of a level of 255. One
  // draw serves two samples.
  void addGrain() {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < row_.size(); ++i, bits >>= 32) {
      if (i % 2 == 0)
        bits = random_.next();
      const int sum = int(bits & 0xFF) + int(bits >> 8 & 0xFF) + int(bits >> 16 & 0xFF) +
                      int(bits >> 24 & 0xFF);
      const int grain = (sum - 510) * grainTenths_ * 257 / 1480;
      row_[i] = static_cast<std::uint16_t>(std::clamp(int(row_[i]) + grain, 0, 65535));
    }
  }

  std::int32_t width_, height_;
  int grainTenths_;
  Random random_;
  std::uint16_t grid_[kGridColumns * kGridRows * 3];
  Shape shapes_[kShapes];
  std::vector<GridStep> columnSteps_;
  std::vector<std::uint16_t> row_;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "tavistry-bench-picture: %s\n", message.c_str());
  std::exit(1);
}

std::uint8_t To8Bits(std::uint16_t sample) {
  return static_cast<std::uint8_t>((sample + 128) / 257);
}

enum class PngKind { Rgb8, Gray8, Rgb16, Black };

[[noreturn]] void FailPng(png_structp, png_const_charp message) {
  Fail(std::string("libpng: ") + message);
}

void WritePng(std::FILE* file, PngKind kind, std::int32_t width, std::int32_t height,
              std::uint64_t seed, int level, int grain) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailPng, nullptr);
  png_infop info = png_create_info_struct(png);
  if (png == nullptr || info == nullptr)
    Fail("libpng cannot start");
  png_init_io(png, file);
  png_set_compression_level(png, level);
  const int channels = kind == PngKind::Gray8 ? 1 : 3;
  const int depth = kind == PngKind::Rgb16 ? 16 : 8;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);

  std::vector<std::uint8_t> bytes(std::size_t(width) * channels * depth / 8, 0);
  PhotoRows photo(width, height, seed, grain);
  for (std::int32_t y = 0; y < height; ++y) {
    if (kind != PngKind::Black) {
      const std::vector<std::uint16_t>& rgb = photo.row(y);
      for (std::size_t x = 0; x < std::size_t(width); ++x) {
        const std::uint16_t* pixel = &rgb[3 * x];
        if (kind == PngKind::Gray8) {
          bytes[x] = To8Bits(static_cast<std::uint16_t>((pixel[0] + 2 * pixel[1] + pixel[2]) / 4));
        } else if (kind == PngKind::Rgb8) {
          for (int c = 0; c < 3; ++c)
            bytes[3 * x + c] = To8Bits(pixel[c]);
        } else {  // PNG stores 16-bit samples big-endian
          for (int c = 0; c < 3; ++c) {
            bytes[6 * x + 2 * c] = static_cast<std::uint8_t>(pixel[c] >> 8);
            bytes[6 * x + 2 * c + 1] = static_cast<std::uint8_t>(pixel[c]);
          }
        }
      }
    }
    png_write_row(png, bytes.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

// Display P3 as phones tag their photographs (P3 primaries, D65 white, the
// sRGB curve), built by the same code that builds it from a HEIF file's
// colour description.
std::vector<std::uint8_t> DisplayP3Profile() {
  const tavistry::NclxColours p3{tavistry::nclx::kPrimariesDisplayP3, tavistry::nclx::kTransferSrgb,
                                 6, true};
  tavistry::NclxProfile built = tavistry::ProfileOfNclx(p3, tavistry::PictureColours::Rgb, nullptr);
  const auto* profile = std::get_if<tavistry::lcms::Profile>(&built);
  cmsUInt32Number size = 0;
  if (profile == nullptr || !cmsSaveProfileToMem(profile->get(), nullptr, &size))
    Fail("lcms cannot make the Display P3 profile");
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile->get(), bytes.data(), &size))
    Fail("lcms cannot save the Display P3 profile");
  return bytes;
}

enum class JpegKind { Progressive444, DisplayP3 };

void WriteJpeg(std::FILE* file, JpegKind kind, std::int32_t width, std::int32_t height,
               std::uint64_t seed) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // prints and exits on error
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  if (kind == JpegKind::Progressive444) {
    for (int c = 0; c < 3; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_simple_progression(&info);
  }
  jpeg_start_compress(&info, TRUE);
  if (kind == JpegKind::DisplayP3) {
    const std::vector<std::uint8_t> profile = DisplayP3Profile();
    jpeg_write_icc_profile(&info, profile.data(), static_cast<unsigned int>(profile.size()));
  }

  std::vector<JSAMPLE> bytes(3 * std::size_t(width));
  PhotoRows photo(width, height, seed, kSensorGrainTenths);
  JSAMPROW rows[1] = {bytes.data()};
  while (info.next_scanline < info.image_height) {
    const std::vector<std::uint16_t>& rgb =
        photo.row(static_cast<std::int32_t>(info.next_scanline));
    std::transform(rgb.begin(), rgb.end(), bytes.begin(), To8Bits);
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

void WriteLossyWebp(std::FILE* file, std::int32_t width, std::int32_t height, std::uint64_t seed) {
  const std::size_t stride = 3 * std::size_t(width);
  std::vector<std::uint8_t> pixels(stride * std::size_t(height));
  PhotoRows photo(width, height, seed, kSensorGrainTenths);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::vector<std::uint16_t>& rgb = photo.row(y);
    std::transform(rgb.begin(), rgb.end(), pixels.begin() + std::ptrdiff_t(stride * y), To8Bits);
  }
  std::uint8_t* encoded = nullptr;
  const std::size_t size =
      WebPEncodeRGB(pixels.data(), width, height, static_cast<int>(stride), kWebpQuality, &encoded);
  if (size == 0)
    Fail("libwebp cannot encode the picture");
  const bool written = std::fwrite(encoded, 1, size, file) == size;
  WebPFree(encoded);
  if (!written)
    Fail("cannot write the WebP file");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 8) {
    std::fprintf(stderr,
                 "usage: tavistry-bench-picture KIND WIDTH HEIGHT OUTPUT [SEED [LEVEL [GRAIN]]]\n"
                 "  KIND: png-rgb8 png-gray8 png-rgb16 png-black jpeg-progressive-444\n"
                 "        jpeg-display-p3 webp-lossy\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::int32_t width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const std::uint64_t seed = argc >= 6 ? std::strtoull(argv[5], nullptr, 10) : 1;
  const int level = argc >= 7 ? std::atoi(argv[6]) : Z_DEFAULT_COMPRESSION;
  const int grain = argc >= 8 ? std::atoi(argv[7]) : kSensorGrainTenths;
  if (width < 1 || height < 1)
    Fail("WIDTH and HEIGHT must be positive");
  if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
    Fail("LEVEL must be 0 to 9");
  if (grain < 0 || grain > 1000)
    Fail("GRAIN must be 0 to 1000");
  std::FILE* file = std::fopen(argv[4], "wb");
  if (file == nullptr)
    Fail(std::string("cannot write ") + argv[4]);

  if (kind == "png-rgb8") {
    WritePng(file, PngKind::Rgb8, width, height, seed, level, grain);
  } else if (kind == "png-gray8") {
    WritePng(file, PngKind::Gray8, width, height, seed, level, grain);
  } else if (kind == "png-rgb16") {
    WritePng(file, PngKind::Rgb16, width, height, seed, level, grain);
  } else if (kind == "png-black") {
    WritePng(file, PngKind::Black, width, height, seed, level, grain);
  } else if (kind == "jpeg-progressive-444") {
    WriteJpeg(file, JpegKind::Progressive444, width, height, seed);
  } else if (kind == "jpeg-display-p3") {
    WriteJpeg(file, JpegKind::DisplayP3, width, height, seed);
  } else if (kind == "webp-lossy") {
    WriteLossyWebp(file, width, height, seed);
  } else {
    Fail("unknown KIND " + kind);
  }
  if (std::fclose(file) != 0)
    Fail(std::string("cannot write ") + argv[4]);
  return 0;
}
