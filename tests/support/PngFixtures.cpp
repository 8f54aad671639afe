// Writing test PNG files through libpng into memory.
#include "support/PngFixtures.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <stdexcept>

#include "support/OrientationFixtures.h"

namespace tavistry::test {
namespace {

// libpng's write callback. The io pointer is the output vector registered at 656.
void AppendToVector(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void NoFlush(png_structp) {}

// Packs one row of samples into PNG's stored form (big-endian 16-bit samples,
// sub-byte samples leftmost in the high bits).
std::vector<png_byte> PackRow(const PngRecipe& recipe, int y) {
  const std::size_t perRow =
      static_cast<std::size_t>(recipe.width) * ChannelCount(recipe.colourType);
  const std::uint16_t* samples = recipe.samples.data() + static_cast<std::size_t>(y) * perRow;
  // The row takes perRow * bitDepth bits, rounded up to whole bytes. For example, 11 samples at 2
  // bits are 22 bits, which gives 3 bytes. The bytes start at zero, which is what the |= packing
  // at 598 needs.
  std::vector<png_byte> row((perRow * static_cast<std::size_t>(recipe.bitDepth) + 7) / 8);
  for (std::size_t i = 0; i < perRow; ++i) {
    const std::uint16_t value = samples[i];
    if (recipe.bitDepth == 16) {
      row[2 * i] = static_cast<png_byte>(value >> 8);
      row[2 * i + 1] = static_cast<png_byte>(value);
    } else if (recipe.bitDepth == 8) {
      row[i] = static_cast<png_byte>(value);
    } else {
      // For example, with 2-bit samples, sample 3 starts at bit 6 and lands with shift 0 in byte
      // 0. Sample 4 starts at bit 8 and lands with shift 6 in byte 1.
      const std::size_t bit = i * static_cast<std::size_t>(recipe.bitDepth);
      const int shift = 8 - recipe.bitDepth - static_cast<int>(bit % 8);
      row[bit / 8] |= static_cast<png_byte>(value << shift);
    }
  }
  return row;
}

// The setjmp sits in its own function so that a libpng error longjmps back here and returns false.
// The caller can then still destroy the structs.
bool WriteGuarded(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// PNG colour types: 2 is RGB, 4 is gray with alpha and 6 is RGBA. Gray (0) and palette (3) have
// one channel each, the palette's being an index.
int ChannelCount(int colourType) {
  switch (colourType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

// Samples, palette, palette alpha and key are left empty for the caller to fill.
PngRecipe MakePngRecipe(int width, int height, int colourType, int bitDepth, bool interlaced) {
  PngRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.colourType = colourType;
  recipe.bitDepth = bitDepth;
  recipe.interlaced = interlaced;
  return recipe;
}

std::vector<std::uint16_t> PatternSamples(const PngRecipe& recipe) {
  const int channels = ChannelCount(recipe.colourType);
  // At depth d, every sample is below 2^d. A palette picture therefore only uses indices that a
  // 2^d-entry palette holds.
  const unsigned levels = 1u << recipe.bitDepth;  // 65536 for 16 bits
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(recipe.width) * recipe.height *
                                     channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // A prime step walks through every level; 16-bit values get a distinct low byte.
    samples[i] = static_cast<std::uint16_t>((i * 37 + i / 7) % levels);
    // Overrides the first formula for 16 bits. For example, i = 0 gives 0x0035 and i = 1 gives
    // 4099 + 53 = 0x1038.
    if (recipe.bitDepth == 16)
      samples[i] = static_cast<std::uint16_t>((i * 4099 + 0x35) % levels);
  }
  return samples;
}

std::vector<std::uint8_t> WritePng(const PngRecipe& recipe) {
  std::vector<std::uint8_t> out;
  // Null error handlers leave libpng's defaults in place, which longjmp to the buffer set in
  // WriteGuarded.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width),
               static_cast<png_uint_32>(recipe.height), recipe.bitDepth, recipe.colourType,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const Rgb& c : recipe.palette)
    palette.push_back({c.red, c.green, c.blue});
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Per-index palette alpha takes precedence over the key. The key's first value serves as both
  // the gray level and red.
  std::vector<png_byte> alpha(recipe.paletteAlpha.begin(), recipe.paletteAlpha.end());
  if (!alpha.empty()) {
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  } else if (recipe.key) {
    png_color_16 key{};
    key.gray = (*recipe.key)[0];
    key.red = (*recipe.key)[0];
    key.green = (*recipe.key)[1];
    key.blue = (*recipe.key)[2];
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // packed owns the row bytes, and rows holds pointers into them, so packed must live until the
  // write is done.
  std::vector<std::vector<png_byte>> packed;
  std::vector<png_bytep> rows;
  for (int y = 0; y < recipe.height; ++y)
    packed.push_back(PackRow(recipe, y));
  for (auto& row : packed)
    rows.push_back(row.data());
  const bool written = WriteGuarded(png, info, rows.data());
  // The structs are destroyed whether or not the write succeeded, and only then is the exception
  // thrown.
  png_destroy_write_struct(&png, &info);
  if (!written)
    throw std::runtime_error("libpng could not write the fixture");
  return out;
}

std::vector<std::uint8_t> PngFileOf(const Bitmap& bitmap, std::optional<Rgb> key) {
  // Truecolour at 8 bits, three samples per pixel read through colourAt, so indexed bitmaps are
  // written out as their colours.
  PngRecipe recipe = MakePngRecipe(bitmap.width(), bitmap.height(), 2, 8);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    for (std::int32_t x = 0; x < bitmap.width(); ++x) {
      const Rgb colour = bitmap.colourAt(x, y);
      recipe.samples.insert(recipe.samples.end(), {colour.red, colour.green, colour.blue});
    }
  }
  if (key)
    recipe.key = {key->red, key->green, key->blue};
  return WritePng(recipe);
}

std::vector<std::uint8_t> WithDamagedImageData(std::vector<std::uint8_t> file) {
  const std::string idat = "IDAT";
  // The search starts at 8 to skip the signature. found[4] and found[5] are the first two data
  // bytes, the zlib header, so at least 6 bytes must remain.
  const auto found = std::search(file.begin() + 8, file.end(), idat.begin(), idat.end());
  if (found == file.end() || file.end() - found < 6)
    throw std::invalid_argument("no image data");
  found[4] = 0xFF;  // no compression method and window size zlib knows
  found[5] = 0xFF;
  return file;
}

std::vector<std::uint8_t> WithImageDataWindow(std::vector<std::uint8_t> file, int windowInfo) {
  const std::string idat = "IDAT";
  const auto found = std::search(file.begin() + 8, file.end(), idat.begin(), idat.end());
  if (found == file.end() || file.end() - found < 6)
    throw std::invalid_argument("no image data");
  constexpr unsigned kDeflate = 8;
  constexpr unsigned kCheckDivisor = 31;
  // zlib requires (CMF * 256 + FLG) % 31 == 0. For example, windowInfo 7 gives CMF 0x78 = 120.
  // With kept flag bits 0x80: 30848 % 31 = 3, so 28 is added and FLG becomes 0x9C. The check value
  // added is at most 30, so it stays in the five low bits cleared by the mask.
  const auto methodAndInfo = static_cast<std::uint8_t>(windowInfo << 4 | kDeflate);
  auto flags = static_cast<unsigned>(found[5] & 0xE0);  // level and dictionary bits kept
  flags += (kCheckDivisor - (methodAndInfo * 256u + flags) % kCheckDivisor) % kCheckDivisor;
  found[4] = methodAndInfo;
  found[5] = static_cast<std::uint8_t>(flags);
  return file;
}

std::vector<std::uint8_t> WithChunkBefore(const std::vector<std::uint8_t>& file,
                                          const std::string& beforeType, const std::string& type,
                                          const std::vector<std::uint8_t>& payload) {
  // The first occurrence of the type's text after the signature is taken as the chunk to insert
  // before.
  const auto found =
      std::search(file.begin() + 8, file.end(), beforeType.begin(), beforeType.end());
  if (found == file.end())
    throw std::invalid_argument("no such chunk");
  const auto chunkStart = found - 4;  // the length field precedes the type
  std::vector<std::uint8_t> chunk;
  const auto length = static_cast<std::uint32_t>(payload.size());
  // PNG stores chunk lengths big-endian, most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk.push_back(static_cast<std::uint8_t>(length >> shift));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), payload.begin(), payload.end());
  chunk.insert(chunk.end(), 4, 0);  // checksum: readers must not check it
  std::vector<std::uint8_t> result(file.begin(), chunkStart);
  result.insert(result.end(), chunk.begin(), chunk.end());
  result.insert(result.end(), chunkStart, file.end());
  return result;
}

// Fifteen layouts, each plain and Adam7, give 30 files of 11 x 7. The two EXIF files make 32.
std::vector<NamedFile> PngSeedFiles() {
  struct Layout {
    int colourType;
    int bitDepth;
  };
  const Layout layouts[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                            {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  std::vector<NamedFile> files;
  for (const Layout& layout : layouts) {
    for (bool interlaced : {false, true}) {
      PngRecipe recipe = MakePngRecipe(11, 7, layout.colourType, layout.bitDepth, interlaced);
      recipe.samples = PatternSamples(recipe);
      if (layout.colourType == 3) {
        for (int i = 0; i < (1 << layout.bitDepth); ++i) {
          recipe.palette.push_back({static_cast<std::uint8_t>(i * 7),
                                    static_cast<std::uint8_t>(255 - i),
                                    static_cast<std::uint8_t>(i * 3)});
        }
        // Index 0 is opaque and index 1 transparent. Indices without an alpha entry count as
        // opaque in PNG.
        recipe.paletteAlpha = {255, 0};
      } else if (layout.colourType == 0 || layout.colourType == 2) {
        // For gray, only the first value, 1, becomes the key.
        recipe.key = std::array<std::uint16_t, 3>{1, 1, 1};
      }
      files.push_back({"type" + std::to_string(layout.colourType) + "_depth" +
                           std::to_string(layout.bitDepth) + (interlaced ? "_adam7" : "") + ".png",
                       WritePng(recipe)});
    }
  }
  // EXIF orientations that turn the picture, in both byte orders.
  const std::vector<std::uint8_t> indexed =
      std::find_if(files.begin(), files.end(), [](const NamedFile& file) {
        // The plain file is pushed before its Adam7 twin and the names differ, so this name
        // matches the non-interlaced depth-4 palette file.
        return file.name == "type3_depth4.png";
      })->bytes;
  // Orientation 7 turns the picture, while 2 only mirrors it. The two are written in opposite byte
  // orders.
  files.push_back({"exif-7.png", WithPngExif(indexed, CameraExif(7, ByteOrder::Intel))});
  files.push_back({"exif-2.png", WithPngExif(indexed, CameraExif(2, ByteOrder::Motorola))});
  return files;
}

}  // namespace tavistry::test
