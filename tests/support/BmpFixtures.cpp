// Building BMP files for tests: headers, masks, colour table and padded rows.
#include "support/BmpFixtures.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tavistry::test {
namespace {

// Writes the low 16 bits of value little-endian, low byte first; any higher bits are dropped by
// the casts. For example, 0x1234 becomes 0x34, 0x12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Little-endian as two halves, low half first, so 0x11223344 becomes 44 33 22 11.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::uint32_t HeaderBytes(BmpHeaderKind kind) {
  switch (kind) {
    case BmpHeaderKind::Core12:
      return 12;
    case BmpHeaderKind::Info40:
      return 40;
    case BmpHeaderKind::V4:
      return 108;
    case BmpHeaderKind::V5:
      return 124;
  }
  // Reached only for a value outside the four named kinds; such a value gets the 40-byte size.
  return 40;
}

std::vector<std::uint8_t> InfoHeader(const BmpRecipe& recipe) {
  std::vector<std::uint8_t> out;
  const std::uint32_t size = HeaderBytes(recipe.header);
  Put32(out, size);
  // The 12-byte core header has only 16-bit width, height, planes and bit count, and no
  // compression field. Its height is always written as given, so topDown has no effect here.
  if (recipe.header == BmpHeaderKind::Core12) {
    Put16(out, static_cast<std::uint32_t>(recipe.width));
    Put16(out, static_cast<std::uint32_t>(recipe.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(recipe.bitCount));
    return out;
  }
  Put32(out, static_cast<std::uint32_t>(recipe.width));
  // A top-down file is marked by a negative height, stored in two's complement: a height of 5
  // becomes 0xFFFFFFFB.
  Put32(out, static_cast<std::uint32_t>(recipe.topDown ? -recipe.height : recipe.height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(recipe.bitCount));
  Put32(out, recipe.compression);
  Put32(out, 0);     // image size: readers do without it
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, recipe.coloursUsed);
  Put32(out, 0);
  // Only V4 and V5 headers carry the masks inside the header; without masks they are zeros. The
  // resize then zero-fills the rest up to 108 or 124 bytes.
  if (size > 40) {
    const ChannelMasks masks = recipe.masks.value_or(ChannelMasks{});
    Put32(out, masks.red);
    Put32(out, masks.green);
    Put32(out, masks.blue);
    out.resize(size, 0);  // alpha mask, colour space, end points, gamma, intent...
  }
  return out;
}

std::vector<std::uint8_t> PixelRows(const BmpRecipe& recipe) {
  if (recipe.rle)
    return *recipe.rle;
  // Each row is padded to a whole number of 4-byte words. At 4 bits a 7-wide row is 28 bits, so
  // (28+31)/32*4 gives 4 bytes; at 24 bits it is 168 bits, giving 24 bytes.
  const std::size_t stride =
      (static_cast<std::size_t>(recipe.width) * recipe.bitCount + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  for (int stored = 0; stored < recipe.height; ++stored) {
    // A bottom-up file stores the bottom pixel row first, so stored row 0 is row height-1 unless
    // topDown.
    const int y = recipe.topDown ? stored : recipe.height - 1 - stored;
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < recipe.width; ++x) {
      const std::uint32_t v = recipe.pixels[static_cast<std::size_t>(y) * recipe.width + x];
      const std::size_t bit = static_cast<std::size_t>(x) * recipe.bitCount;
      if (recipe.bitCount < 8) {
        // Packed pixels put the leftmost pixel in the high bits. At 4 bits, x=1 starts at bit 4
        // and is shifted by 8-4-4=0, so it fills the low nibble.
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - recipe.bitCount - bit % 8));
      } else {
        // Whole-byte pixels go low byte first, so a 24-bit 0xRRGGBB is stored as blue, green, red.
        for (int b = 0; b < recipe.bitCount / 8; ++b) {
          row[bit / 8 + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteBmp(const BmpRecipe& recipe) {
  std::vector<std::uint8_t> headers = InfoHeader(recipe);
  // Only an Info40 header takes the masks as three words after it; V4 and V5 hold them inside, as
  // written above.
  if (recipe.masks && recipe.header == BmpHeaderKind::Info40) {
    Put32(headers, recipe.masks->red);
    Put32(headers, recipe.masks->green);
    Put32(headers, recipe.masks->blue);
  }
  for (const Rgb& c : recipe.palette) {
    headers.push_back(c.blue);
    headers.push_back(c.green);
    headers.push_back(c.red);
    // Core colour tables use three bytes per entry; the other headers add a fourth reserved zero
    // byte.
    if (recipe.header != BmpHeaderKind::Core12)
      headers.push_back(0);
  }
  // The gap bytes are 0xEE and count toward the pixel offset, so a reader must use that offset to
  // find the pixels.
  headers.resize(headers.size() + recipe.gapBeforePixels, 0xEE);
  const std::vector<std::uint8_t> pixels = PixelRows(recipe);

  std::vector<std::uint8_t> file = {'B', 'M'};
  // The offset is the 14-byte file header plus everything before the pixels. A 1 x 1 24-bit Info40
  // file gives 54, and a file size of 54 + 4 = 58.
  const auto pixelOffset = static_cast<std::uint32_t>(14 + headers.size());
  Put32(file, static_cast<std::uint32_t>(pixelOffset + pixels.size()));
  Put32(file, 0);
  Put32(file, pixelOffset);
  file.insert(file.end(), headers.begin(), headers.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

std::vector<std::uint8_t> BmpFileOf(const Bitmap& bitmap) {
  BmpRecipe recipe;
  recipe.width = bitmap.width();
  recipe.height = bitmap.height();
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    for (std::int32_t x = 0; x < bitmap.width(); ++x) {
      const Rgb colour = bitmap.colourAt(x, y);
      // The default recipe is 24-bit, uncompressed, Info40 and bottom-up, so each colour is packed
      // as 0xRRGGBB.
      recipe.pixels.push_back(std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 |
                              colour.blue);
    }
  }
  return WriteBmp(recipe);
}

std::vector<std::uint8_t> Rle8BmpFile(int width, int height, std::vector<std::uint8_t> rle) {
  BmpRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.bitCount = 8;
  recipe.compression = kBmpRle8;
  // Declares that the colour table holds one entry, the single black Rgb{} below.
  recipe.coloursUsed = 1;
  recipe.palette = {Rgb{}};
  recipe.rle = std::move(rle);
  return WriteBmp(recipe);
}

std::vector<NamedFile> BmpSeedFiles() {
  std::vector<NamedFile> files;
  const int width = 7;
  const int height = 5;
  auto add = [&](const std::string& name, BmpRecipe recipe) {
    if (!recipe.rle) {
      for (int i = 0; i < width * height; ++i) {
        // Each value is i times 2654435761, kept to 32 bits, with only its top bitCount bits
        // retained so it fits the pixel. At 4 bits the shift is 28, giving values 0 to 15; at 32
        // bits the shift is 0.
        recipe.pixels.push_back(static_cast<std::uint32_t>(i * 2654435761u) >>
                                (32 - std::min(recipe.bitCount, 32)));
      }
    }
    files.push_back({name + ".bmp", WriteBmp(recipe)});
  };
  auto palette = [](int entries) {
    std::vector<Rgb> table;
    for (int i = 0; i < entries; ++i) {
      // Entry i is red i, green 3i and blue 255-i. The uint8 cast wraps green once 3i passes 255.
      table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                       static_cast<std::uint8_t>(255 - i)});
    }
    return table;
  };
  auto recipe = [&](int bitCount, std::uint32_t compression = kBmpRgb) {
    BmpRecipe result;
    result.width = width;
    result.height = height;
    result.bitCount = bitCount;
    result.compression = compression;
    // Only indexed depths get a full table, of 2, 16 or 256 entries.
    if (bitCount <= 8)
      result.palette = palette(1 << bitCount);
    return result;
  };
  // Each indexed depth is made twice, once with a core header and once with an info header.
  for (int bits : {1, 4, 8}) {
    BmpRecipe core = recipe(bits);
    core.header = BmpHeaderKind::Core12;
    add("core" + std::to_string(bits), core);
    add("info" + std::to_string(bits), recipe(bits));
  }
  BmpRecipe topDown = recipe(24);
  topDown.topDown = true;
  add("rgb24_topdown", topDown);
  add("rgb16", recipe(16));
  add("rgb32", recipe(32));
  // The 16-bit 5-6-5 masks follow a 40-byte header, and the 32-bit 10-10-10 masks sit inside a V5
  // header, covering both mask placements.
  BmpRecipe fields16 = recipe(16, kBmpBitFields);
  fields16.masks = ChannelMasks{0xF800, 0x07E0, 0x001F};
  add("fields16_info", fields16);
  BmpRecipe fields32 = recipe(32, kBmpBitFields);
  fields32.header = BmpHeaderKind::V5;
  fields32.masks = ChannelMasks{0x3FF00000, 0x000FFC00, 0x000003FF};
  add("fields32_v5", fields32);
  BmpRecipe rle8 = recipe(8, kBmpRle8);
  // Given as raw bytes, these are stored unchanged; because rle is set, add leaves pixels empty.
  rle8.rle = std::vector<std::uint8_t>{3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0, 2, 2, 1, 2, 9, 0, 1};
  add("rle8", rle8);
  BmpRecipe rle4 = recipe(4, kBmpRle4);
  rle4.rle = std::vector<std::uint8_t>{5, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 1, 1, 4, 0x77, 0, 1};
  add("rle4", rle4);
  return files;
}

}  // namespace tavistry::test
