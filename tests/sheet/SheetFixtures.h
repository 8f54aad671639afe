// Pictures and files for the sheet tests, made by code: patterned and solid
// bitmaps, 24-bit BMP files, PPM files, temporary folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "imaging/bitmap/Bitmap.h"

namespace tavistry::testing {

// A folder of its own for one test, removed with everything in it.
class TemporaryFolder {
 public:
  // Two draws from random_device name the folder, so tests running at once are unlikely to pick
  // the same one.
  TemporaryFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("tavistry-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload does not throw, so a failed removal is ignored instead of escaping
    // the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted so that two objects never remove the same folder.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Only bare file names are returned, in whatever order the directory iteration gives.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      found.push_back(entry.path().filename().string());
    }
    return found;
  }

 private:
  std::filesystem::path path_;
};

// Bytes are written unchanged in binary mode, and an empty vector leaves an empty file. A file
// that cannot be opened is not reported.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void SetPixel(Bitmap& bitmap, std::int32_t x, std::int32_t y, Rgb colour) {
  // Pixels are three bytes stored blue, green, red. The bitmap must be Bgr24, and x and y must lie
  // inside it.
  std::uint8_t* pixel = bitmap.row(y) + 3 * x;
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

inline Bitmap SolidBitmap(std::int32_t width, std::int32_t height, Rgb colour) {
  // Leaving the pixels uninitialised is harmless because the loops below set every one.
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x)
      SetPixel(bitmap, x, y, colour);
  }
  return bitmap;
}

// Smooth gradients with some grain and a few hard edges, so that every part of
// an encoder (DC, AC, both Huffman tables, chroma) has work to do.
inline Bitmap PatternBitmap(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // The grain runs from 0 to 23.
      const int grain = static_cast<int>(random() % 24);
      // Cells are 7 wide and 5 tall, and every third diagonal band of cells gets a flat green of
      // 230. For example, the cell holding (0, 0) has band 0, so it is an edge.
      const bool edge = ((x / 7) + (y / 5)) % 3 == 0;
      // The masks wrap sums above 255. For example, 254 plus a grain of 23 gives 21.
      SetPixel(bitmap, x, y,
               {static_cast<std::uint8_t>((x * 255 / width + grain) & 0xFF),
                static_cast<std::uint8_t>(edge ? 230 : (y * 200 / height + grain) & 0xFF),
                static_cast<std::uint8_t>(((x + y) * 3 + grain) & 0xFF)});
    }
  }
  return bitmap;
}

// The value is written lowest byte first, and only the low `bytes` bytes are kept.
inline void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A plain 24-bit bottom-up BMP file of the bitmap.
inline std::vector<std::uint8_t> BmpFileOf(const Bitmap& bitmap) {
  // Each row is padded up to a multiple of 4 bytes. For example, a width of 5 gives 15 bytes,
  // padded to 16.
  const auto rowBytes = static_cast<std::uint32_t>((bitmap.width() * 3 + 3) / 4 * 4);
  const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(bitmap.height());
  std::vector<std::uint8_t> out = {'B', 'M'};
  // This is the file size: the 14-byte file header, the 40-byte info header and the pixels. It is
  // followed by the reserved word, the pixel offset and the info header size.
  PutLittleEndian(out, 54 + pixelBytes, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(bitmap.width()), 4);
  // A positive height marks the rows as stored bottom-up.
  PutLittleEndian(out, static_cast<std::uint32_t>(bitmap.height()), 4);
  PutLittleEndian(out, 1, 2);   // planes
  PutLittleEndian(out, 24, 2);  // bits per pixel
  // These six zero fields are compression, image size, both resolutions and the two palette
  // counts.
  for (int i = 0; i < 6; ++i)
    PutLittleEndian(out, 0, 4);
  // The bottom row is written first, to match the positive height.
  for (std::int32_t y = bitmap.height() - 1; y >= 0; --y) {
    const std::uint8_t* row = bitmap.row(y);
    out.insert(out.end(), row, row + bitmap.width() * 3);
    out.resize(out.size() + rowBytes - static_cast<std::uint32_t>(bitmap.width()) * 3, 0);
  }
  return out;
}

// A binary PPM (red, green, blue) of the bitmap, as cjpeg reads it.
inline std::vector<std::uint8_t> PpmFileOf(const Bitmap& bitmap) {
  const std::string header =
      "P6\n" + std::to_string(bitmap.width()) + " " + std::to_string(bitmap.height()) + "\n255\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* pixel = bitmap.row(y);
    for (std::int32_t x = 0; x < bitmap.width(); ++x, pixel += 3) {
      // Each pixel's bytes are swapped from blue-green-red storage to the red-green-blue order
      // that P6 expects.
      out.insert(out.end(), {pixel[2], pixel[1], pixel[0]});
    }
  }
  return out;
}

inline Rgb PixelAt(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
  const std::uint8_t* pixel = bitmap.row(y) + 3 * x;
  return {pixel[2], pixel[1], pixel[0]};
}

}  // namespace tavistry::testing
