// A grid HEIC put together box by box from tiles that libheif encoded one by
// one: libheif 1.15 decodes grids but writes none. The boxes are the ones a
// phone writes: ftyp, then meta (hdlr, pitm, iloc, iinf, iref, iprp, idat with
// the grid's description), then mdat with the tiles' HEVC data.
#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/HeifFixtures.h"

namespace tavistry::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kColr = "colr";

void PutU16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
void PutU32(Bytes& out, std::uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}
// Byte by byte: GCC 12 at -O3 warns of an overflow in vector::insert here
// that is none.
void PutType(Bytes& out, const char* type) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(type[i]));
}
void Append(Bytes& out, const Bytes& more) {
  out.reserve(out.size() + more.size());
  for (const std::uint8_t byte : more)
    out.push_back(byte);
}

Bytes Box(const char* type, const Bytes& payload) {
  Bytes box;
  PutU32(box, static_cast<std::uint32_t>(payload.size() + 8));
  PutType(box, type);
  Append(box, payload);
  return box;
}

Bytes FullBox(const char* type, std::uint8_t version, const Bytes& payload) {
  Bytes body = {version, 0, 0, 0};
  Append(body, payload);
  return Box(type, body);
}

// A whole box of file, found by its type, size field included.
Bytes BoxOf(const Bytes& file, const char* type) {
  const std::size_t offset = HeifBoxOffset(file, type);
  const std::uint32_t size = static_cast<std::uint32_t>(
      file[offset] << 24 | file[offset + 1] << 16 | file[offset + 2] << 8 | file[offset + 3]);
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
               file.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// One tile as libheif encodes it alone: its hvcC and colr boxes (libheif 1.15
// writes the colours of HEVC into its stream, and no colr box, unless told
// otherwise) and its coded data (the only item of that file, so all of its
// mdat).
struct Tile {
  Bytes hvcC;
  Bytes colr;
  Bytes data;
};

Bytes EncodeTile(int left, int top, int width, int height, int quality, unsigned seed) {
  heif_image* created = nullptr;
  heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &created);
  std::unique_ptr<heif_image, void (*)(const heif_image*)> image(created, heif_image_release);
  heif_image_add_plane(created, heif_channel_interleaved, width, height, 8);
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(created, heif_channel_interleaved, &stride);
  // Smooth waves across the whole grid, so that the tiles join up as a
  // photograph's would, with a little grain.
  const double phase = seed;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const double u = left + x, v = top + y;
      const int grain = static_cast<int>((static_cast<unsigned>(u * 7 + v * 13) ^ seed) % 9) - 4;
      const double waves[3] = {std::sin(u / 97 + phase) + std::cos(v / 71),
                               std::sin(v / 53 - phase) + std::cos((u + v) / 131),
                               std::cos(u / 61 + v / 89 + phase)};
      for (int c = 0; c < 3; ++c) {
        row[3 * x + c] = static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(128 + 55 * waves[c]) + grain, 0, 255));
      }
    }
  }
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                 heif_context_free);
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder);
  if (encoder == nullptr)
    throw std::runtime_error("no HEVC encoder");
  heif_encoder_set_lossy_quality(encoder, quality);
  const heif_error encoded =
      heif_context_encode_image(context.get(), created, encoder, nullptr, nullptr);
  heif_encoder_release(encoder);
  if (encoded.code != heif_error_Ok)
    throw std::runtime_error(std::string("encoding a tile: ") + encoded.message);
  Bytes file;
  heif_writer writer = {1, [](heif_context*, const void* data, std::size_t size, void* out) {
                          auto& bytes = *static_cast<Bytes*>(out);
                          bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(data),
                                       static_cast<const std::uint8_t*>(data) + size);
                          return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                        }};
  heif_context_write(context.get(), &writer, &file);
  return file;
}

Tile TileOf(const Bytes& file) {
  Tile tile;
  tile.hvcC = BoxOf(file, "hvcC");
  if (std::search(file.begin(), file.end(), kColr, kColr + 4) != file.end())
    tile.colr = BoxOf(file, "colr");
  const Bytes mdat = BoxOf(file, "mdat");
  tile.data.assign(mdat.begin() + 8, mdat.end());
  return tile;
}

Bytes Ispe(int width, int height) {
  Bytes sides;
  PutU32(sides, static_cast<std::uint32_t>(width));
  PutU32(sides, static_cast<std::uint32_t>(height));
  return FullBox("ispe", 0, sides);
}

// The meta box; the tiles' data starts at dataStart in the file.
Bytes Meta(int width, int height, int columns, int rows, int tileWidth, int tileHeight,
           const std::vector<Tile>& tiles, std::uint32_t dataStart) {
  const auto count = static_cast<std::uint32_t>(tiles.size());
  constexpr std::uint32_t kGrid = 1;  // the grid's item; the tiles follow from 2

  Bytes hdlr = {0, 0, 0, 0};
  PutType(hdlr, "pict");
  hdlr.resize(hdlr.size() + 12 + 1, 0);  // reserved, and an empty name

  Bytes pitm;
  PutU16(pitm, kGrid);

  // The grid's description: 16-bit sides, rows and columns less one.
  Bytes grid = {0, 0, static_cast<std::uint8_t>(rows - 1), static_cast<std::uint8_t>(columns - 1)};
  PutU16(grid, static_cast<std::uint32_t>(width));
  PutU16(grid, static_cast<std::uint32_t>(height));

  // Version 1: 32-bit offsets and lengths, no base offset, a construction
  // method for each item (1: idat, 0: the file).
  Bytes iloc = {0x44, 0x00};
  PutU16(iloc, count + 1);
  PutU16(iloc, kGrid);
  PutU16(iloc, 1);
  PutU16(iloc, 0);
  PutU16(iloc, 1);
  PutU32(iloc, 0);
  PutU32(iloc, static_cast<std::uint32_t>(grid.size()));
  std::uint32_t offset = dataStart;
  for (std::uint32_t i = 0; i < count; ++i) {
    PutU16(iloc, kGrid + 1 + i);
    PutU16(iloc, 0);
    PutU16(iloc, 0);
    PutU16(iloc, 1);
    PutU32(iloc, offset);
    PutU32(iloc, static_cast<std::uint32_t>(tiles[i].data.size()));
    offset += static_cast<std::uint32_t>(tiles[i].data.size());
  }

  Bytes iinf;
  PutU16(iinf, count + 1);
  for (std::uint32_t item = kGrid; item <= count + 1; ++item) {
    Bytes infe;
    PutU16(infe, item);
    PutU16(infe, 0);
    PutType(infe, item == kGrid ? "grid" : "hvc1");
    infe.push_back(0);
    Append(iinf, FullBox("infe", 2, infe));
  }

  Bytes dimg;
  PutU16(dimg, kGrid);
  PutU16(dimg, count);
  for (std::uint32_t i = 0; i < count; ++i)
    PutU16(dimg, kGrid + 1 + i);

  // Properties, numbered from 1: the tiles' hvcC, a tile's size, the grid's
  // size, the colours; the tiles share them, as phones' tiles do.
  Bytes ipco;
  Append(ipco, tiles.front().hvcC);
  Append(ipco, Ispe(tileWidth, tileHeight));
  Append(ipco, Ispe(width, height));
  Append(ipco, tiles.front().colr);
  const bool colours = !tiles.front().colr.empty();
  constexpr std::uint8_t kEssential = 0x80;
  Bytes ipma;
  PutU32(ipma, count + 1);
  PutU16(ipma, kGrid);
  Append(ipma, colours ? Bytes{2, 3, 4} : Bytes{1, 3});
  for (std::uint32_t i = 0; i < count; ++i) {
    PutU16(ipma, kGrid + 1 + i);
    Append(ipma, colours ? Bytes{3, kEssential | 1, 2, 4} : Bytes{2, kEssential | 1, 2});
  }
  Bytes iprp = Box("ipco", ipco);
  Append(iprp, FullBox("ipma", 0, ipma));

  Bytes meta;
  Append(meta, FullBox("hdlr", 0, hdlr));
  Append(meta, FullBox("pitm", 0, pitm));
  Append(meta, FullBox("iloc", 1, iloc));
  Append(meta, FullBox("iinf", 0, iinf));
  Append(meta, FullBox("iref", 0, Box("dimg", dimg)));
  Append(meta, Box("iprp", iprp));
  Append(meta, Box("idat", grid));
  return FullBox("meta", 0, meta);
}

}  // namespace

std::vector<std::uint8_t> WriteHeifGrid(int width, int height, int tileWidth, int tileHeight,
                                        int quality, unsigned seed) {
  const int columns = (width + tileWidth - 1) / tileWidth;
  const int rows = (height + tileHeight - 1) / tileHeight;
  std::vector<Tile> tiles;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      tiles.push_back(TileOf(
          EncodeTile(column * tileWidth, row * tileHeight, tileWidth, tileHeight, quality, seed)));
    }
  }
  Bytes ftyp;
  PutType(ftyp, "heic");
  PutU32(ftyp, 0);
  PutType(ftyp, "mif1");
  PutType(ftyp, "heic");
  Bytes file = Box("ftyp", ftyp);
  const std::size_t metaBytes =
      Meta(width, height, columns, rows, tileWidth, tileHeight, tiles, 0).size();
  const auto dataStart = static_cast<std::uint32_t>(file.size() + metaBytes + 8);
  Append(file, Meta(width, height, columns, rows, tileWidth, tileHeight, tiles, dataStart));
  Bytes data;
  for (const Tile& tile : tiles)
    Append(data, tile.data);
  Append(file, Box("mdat", data));
  return file;
}

}  // namespace tavistry::test
