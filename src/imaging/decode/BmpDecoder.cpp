// Our BMP reader: parses the file header, the OS/2 or Windows info header, the
// bit-field masks and the colour table, then copies or expands the pixel rows
// into a Bitmap that keeps the file's own layout where it can.
#include "imaging/decode/BmpDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/decode/BmpRle.h"

namespace tavistry {
namespace {

constexpr char kInvalidBitmapText[] = "ビットマップイメージが不正です";
constexpr char kStreamReadErrorText[] = "ストリームからの読み込みエラー";

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;       // OS/2 1.x
constexpr std::uint32_t kInfoHeaderBytes = 40;       // Windows 3.x; V4 and V5 extend it
constexpr std::uint32_t kHeaderWithMasksBytes = 52;  // from here on the masks are inside
constexpr std::size_t kMaskBytes = 12;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Short pixel data is legal, so the header alone decides how much memory a
// picture takes. A picture may always have 16 MiB (2300 x 2300 pixels at 24
// bits); beyond that it may have only as much as its file could plausibly fill:
// 16 bytes per file byte for plain rows (a generous allowance for cut-off
// files), and for RLE what 2-byte runs of 255 pixels at 3 bytes each can paint
// (383 bytes, rounded up to 384).
constexpr std::uint64_t kAlwaysAllowedBytes = std::uint64_t{16} << 20;
constexpr std::uint64_t kPlainBytesPerFileByte = 16;
constexpr std::uint64_t kRleBytesPerFileByte = 384;

[[noreturn]] void FailInvalid() {
  throw ImagingError(kInvalidBitmapText);
}
[[noreturn]] void FailStreamRead() {
  throw ImagingError(kStreamReadErrorText);
}

// Little-endian reads at fixed offsets; running past the end is a stream error.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::span<const std::uint8_t> take(std::size_t offset, std::uint64_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset)
      FailStreamRead();
    return bytes_.subspan(offset, static_cast<std::size_t>(count));
  }
  std::uint16_t u16(std::size_t offset) const {
    const auto b = take(offset, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  std::uint32_t u32(std::size_t offset) const {
    const auto b = take(offset, 4);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
  }
  std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// What the headers say, after validation.
struct BmpLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kRgb;
  std::optional<ChannelMasks> masks;  // bit fields; default masks otherwise
  std::vector<Rgb> colourTable;
  std::size_t pixelDataOffset = 0;
};

bool IsRle(std::uint32_t compression) {
  return compression == kRle8 || compression == kRle4;
}

void CheckPixelLayout(int bitCount, std::uint32_t compression) {
  switch (compression) {
    case kRgb:
      if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
          bitCount != 32) {
        FailInvalid();
      }
      return;
    case kRle8:
      if (bitCount != 8)
        FailInvalid();
      return;
    case kRle4:
      if (bitCount != 4)
        FailInvalid();
      return;
    case kBitFields:
      if (bitCount != 16 && bitCount != 32)
        FailInvalid();
      return;
    default:
      FailInvalid();
  }
}

BmpLayout ReadLayout(const ByteReader& file) {
  file.take(0, kFileHeaderBytes);
  const auto magic = file.take(0, 2);
  if (magic[0] != 'B' || magic[1] != 'M')
    FailInvalid();
  const std::uint32_t pixelDataOffset = file.u32(10);

  const std::uint32_t headerBytes = file.u32(kFileHeaderBytes);
  if (headerBytes != kCoreHeaderBytes && headerBytes < kInfoHeaderBytes)
    FailInvalid();
  const auto header = file.take(kFileHeaderBytes, headerBytes);
  const ByteReader info(header);
  const bool core = headerBytes == kCoreHeaderBytes;

  BmpLayout layout;
  std::int64_t storedHeight = 0;
  std::uint16_t planes = 0;
  std::uint32_t coloursUsed = 0;
  if (core) {
    layout.width = info.u16(4);
    storedHeight = info.u16(6);
    planes = info.u16(8);
    layout.bitCount = info.u16(10);
  } else {
    layout.width = info.i32(4);
    storedHeight = info.i32(8);
    planes = info.u16(12);
    layout.bitCount = info.u16(14);
    layout.compression = info.u32(16);
    coloursUsed = info.u32(32);
  }
  if (planes != 1)
    FailInvalid();
  CheckPixelLayout(layout.bitCount, layout.compression);
  // A picture without pixels is no picture; a negative height means top-down rows.
  if (layout.width <= 0 || storedHeight == 0 ||
      storedHeight == std::numeric_limits<std::int32_t>::min()) {
    FailInvalid();
  }
  layout.topDown = storedHeight < 0;
  layout.height = static_cast<std::int32_t>(storedHeight < 0 ? -storedHeight : storedHeight);

  std::size_t tableOffset = kFileHeaderBytes + headerBytes;
  if (layout.compression == kBitFields) {
    // Headers of 52 bytes or more hold the masks; a 40-byte header is followed by them.
    const bool inside = headerBytes >= kHeaderWithMasksBytes;
    const std::size_t at = inside ? kFileHeaderBytes + kInfoHeaderBytes : tableOffset;
    layout.masks = ChannelMasks{file.u32(at), file.u32(at + 4), file.u32(at + 8)};
    if (!inside)
      tableOffset += kMaskBytes;
  }

  if (layout.bitCount <= 8) {
    const std::uint32_t fullTable = 1u << layout.bitCount;
    const std::uint32_t entries = coloursUsed == 0 ? fullTable : std::min(coloursUsed, fullTable);
    const std::size_t entryBytes = core ? 3 : 4;  // OS/2 tables have no reserved byte
    const auto table = file.take(tableOffset, std::uint64_t{entries} * entryBytes);
    for (std::size_t at = 0; at < table.size(); at += entryBytes) {
      layout.colourTable.push_back({table[at + 2], table[at + 1], table[at]});
    }
    tableOffset += table.size();
  }
  // The file header says where the pixels start; one that points back into the
  // headers is ignored and the pixels are taken to follow them.
  layout.pixelDataOffset = std::max<std::size_t>(pixelDataOffset, tableOffset);
  return layout;
}

PixelFormat FormatFor(const BmpLayout& layout) {
  if (IsRle(layout.compression))
    return PixelFormat::Bgr24;
  return static_cast<PixelFormat>(layout.bitCount);
}

// Bytes of one stored row: the pixels, padded to a multiple of four.
std::uint64_t PaddedRowBytes(std::int32_t width, int bitCount) {
  return (std::uint64_t(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

void RequireAffordableSize(const BmpLayout& layout, std::size_t fileBytes) {
  const std::uint64_t pictureBytes = PaddedRowBytes(layout.width, BitsPerPixel(FormatFor(layout))) *
                                     static_cast<std::uint64_t>(layout.height);
  const std::uint64_t perFileByte =
      IsRle(layout.compression) ? kRleBytesPerFileByte : kPlainBytesPerFileByte;
  if (pictureBytes > std::max(kAlwaysAllowedBytes, perFileByte * fileBytes))
    FailInvalid();
}

// Copies stored rows as far as the data goes; the stored layout is the Bitmap's.
void CopyRows(std::span<const std::uint8_t> data, const BmpLayout& layout, Bitmap& picture) {
  const std::uint64_t storedRowBytes = PaddedRowBytes(layout.width, layout.bitCount);
  const std::size_t pixelBytes =
      static_cast<std::size_t>((std::uint64_t(layout.width) * layout.bitCount + 7) / 8);
  for (std::int32_t storedRow = 0; storedRow < layout.height; ++storedRow) {
    const std::uint64_t start = storedRowBytes * static_cast<std::uint64_t>(storedRow);
    if (start >= data.size())
      break;
    const std::size_t count = std::min<std::uint64_t>(pixelBytes, data.size() - start);
    const std::int32_t y = layout.topDown ? storedRow : layout.height - 1 - storedRow;
    std::memcpy(picture.row(y), data.data() + start, count);
  }
}

std::array<Rgb, 256> FullPalette(const std::vector<Rgb>& table) {
  std::array<Rgb, 256> palette{};  // indices past the file's table are black
  std::copy_n(table.begin(), std::min<std::size_t>(table.size(), palette.size()), palette.begin());
  return palette;
}

}  // namespace

Bitmap DecodeBmp(std::span<const std::uint8_t> file) {
  if (file.empty())
    return Bitmap();
  const BmpLayout layout = ReadLayout(ByteReader(file));
  RequireAffordableSize(layout, file.size());

  const auto data = file.subspan(std::min(layout.pixelDataOffset, file.size()));
  Bitmap picture(layout.width, layout.height, FormatFor(layout), Bitmap::Fill::Zero);
  if (IsRle(layout.compression)) {
    const BmpRleKind kind = layout.compression == kRle8 ? BmpRleKind::Rle8 : BmpRleKind::Rle4;
    ExpandBmpRle(data, kind, FullPalette(layout.colourTable), layout.topDown, picture);
    return picture;
  }
  CopyRows(data, layout, picture);
  if (IsIndexed(picture.pixelFormat()))
    picture.setColourTable(layout.colourTable);
  if (layout.masks)
    picture.setChannelMasks(*layout.masks);
  return picture;
}

}  // namespace tavistry
