// Our BMP reader: parses the file header, the OS/2 or Windows info header, the
// bit-field masks and the colour table, then hands the pixel rows on top to
// bottom in the file's own layout where it can, expanding RLE to 24 bits.
#include "BmpDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BmpRle.h"
#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/format/RowBatch.h"
#include "imaging/io/ByteReader.h"
#include "imaging/io/PieceReader.h"

namespace tavistry {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;       // OS/2 1.x
constexpr std::uint32_t kInfoHeaderBytes = 40;       // Windows 3.x; V4 and V5 extend it
constexpr std::uint32_t kHeaderWithMasksBytes = 52;  // from here on the masks are inside
constexpr std::size_t kMaskBytes = 12;
// What of a file's start its layout is read from, besides the colour table:
// the file header, the fields of any info header, and the channel masks
// wherever they lie (inside a header of 52 bytes or more, else right after
// one of 40 to 51).
constexpr std::size_t kHeadBytes = kFileHeaderBytes + kHeaderWithMasksBytes - 1 + kMaskBytes;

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

[[noreturn]] void Fail(ImagingFault fault) {
  fault.format = PictureFormat::Bmp;
  throw ImagingError(std::move(fault));
}
[[noreturn]] void FailInvalid(ImagingFailure kind, std::string detail) {
  Fail({kind, PictureFormat::Bmp, std::move(detail)});
}
[[noreturn]] void FailInvalidHeader(std::string detail) {
  FailInvalid(ImagingFailure::DamagedHeader, std::move(detail));
}
[[noreturn]] void FailStreamRead() {
  ImagingFault fault(ImagingFailure::HeaderEndsEarly, PictureFormat::Bmp);
  fault.check = FailedCheck::ShortRead;
  Fail(std::move(fault));
}

std::string BitsPerPixelText(int bitCount) {
  return std::to_string(bitCount) + " bits per pixel";
}

// A header field the file is too short for: the stream-read error.
template <typename Value>
Value Required(std::optional<Value> value) {
  if (!value)
    FailStreamRead();
  return *value;
}

bool IsRle(std::uint32_t compression) {
  return compression == kRle8 || compression == kRle4;
}

void CheckPixelLayout(int bitCount, std::uint32_t compression) {
  switch (compression) {
    case kRgb:
      if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
          bitCount != 32) {
        FailInvalidHeader(BitsPerPixelText(bitCount));
      }
      return;
    case kRle8:
      if (bitCount != 8)
        FailInvalidHeader("RLE8 with " + BitsPerPixelText(bitCount));
      return;
    case kRle4:
      if (bitCount != 4)
        FailInvalidHeader("RLE4 with " + BitsPerPixelText(bitCount));
      return;
    case kBitFields:
      if (bitCount != 16 && bitCount != 32)
        FailInvalidHeader("bit fields with " + BitsPerPixelText(bitCount));
      return;
    default:  // 4 and 5 hold a JPEG or PNG file; the rest are no compression at all
      FailInvalid(ImagingFailure::Unsupported, "compression " + std::to_string(compression));
  }
}

// The checks of the file header keep their order: a file too short for it
// fails as a short read before its first two bytes are looked at. start holds
// the file's first bytes (FirstBytesOf).
void CheckFileHeader(std::span<const std::uint8_t> start, std::uint64_t fileBytes) {
  if (FormatBySignature(start) == PictureFormat::Bmp) {
    if (fileBytes < kFileHeaderBytes)
      FailStreamRead();
    return;
  }
  ImagingFault fault = WrongStartFault(start, PictureFormat::Bmp);
  if (fileBytes < kFileHeaderBytes)
    fault.check = FailedCheck::ShortRead;
  Fail(std::move(fault));
}

// The count bytes of source from offset, or nothing when they do not all lie
// within it.
std::optional<std::vector<std::uint8_t>> BytesAt(const ByteSource& source, std::uint64_t offset,
                                                 std::uint64_t count) {
  if (offset > source.size() || count > source.size() - offset)
    return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  source.readAt(offset, bytes);
  return bytes;
}

// head holds the file's first kHeadBytes bytes, or all of a shorter file.
BmpLayout ReadLayout(const ByteReader& head, const ByteSource& source) {
  const std::uint32_t pixelDataOffset = Required(head.u32(10));

  const std::uint32_t headerBytes = Required(head.u32(kFileHeaderBytes));
  if (headerBytes != kCoreHeaderBytes && headerBytes < kInfoHeaderBytes)
    FailInvalidHeader("info header of " + std::to_string(headerBytes) + " bytes");
  if (std::uint64_t{kFileHeaderBytes} + headerBytes > source.size())
    FailStreamRead();
  // Every field read lies in the first 40 bytes of an info header.
  const ByteReader info(
      Required(head.bytes(kFileHeaderBytes, std::min(headerBytes, kInfoHeaderBytes))),
      ByteOrder::LittleEndian);
  const bool core = headerBytes == kCoreHeaderBytes;

  BmpLayout layout;
  std::int64_t storedHeight = 0;
  std::uint16_t planes = 0;
  std::uint32_t coloursUsed = 0;
  if (core) {
    layout.width = Required(info.u16(4));
    storedHeight = Required(info.u16(6));
    planes = Required(info.u16(8));
    layout.bitCount = Required(info.u16(10));
  } else {
    layout.width = Required(info.i32(4));
    storedHeight = Required(info.i32(8));
    planes = Required(info.u16(12));
    layout.bitCount = Required(info.u16(14));
    layout.compression = Required(info.u32(16));
    coloursUsed = Required(info.u32(32));
  }
  if (planes != 1)
    FailInvalidHeader(std::to_string(planes) + " planes");
  CheckPixelLayout(layout.bitCount, layout.compression);
  // A picture without pixels is no picture; a negative height means top-down rows.
  if (layout.width <= 0 || storedHeight == 0 ||
      storedHeight == std::numeric_limits<std::int32_t>::min()) {
    FailInvalidHeader("size " + std::to_string(layout.width) + " x " +
                      std::to_string(storedHeight));
  }
  layout.topDown = storedHeight < 0;
  layout.height = static_cast<std::int32_t>(storedHeight < 0 ? -storedHeight : storedHeight);

  std::size_t tableOffset = kFileHeaderBytes + headerBytes;
  if (layout.compression == kBitFields) {
    // Headers of 52 bytes or more hold the masks; a 40-byte header is followed by them.
    const bool inside = headerBytes >= kHeaderWithMasksBytes;
    const std::size_t at = inside ? kFileHeaderBytes + kInfoHeaderBytes : tableOffset;
    layout.masks = ChannelMasks{Required(head.u32(at)), Required(head.u32(at + 4)),
                                Required(head.u32(at + 8))};
    if (!inside)
      tableOffset += kMaskBytes;
  }

  if (layout.bitCount <= 8) {
    const std::uint32_t fullTable = 1u << layout.bitCount;
    const std::uint32_t entries = coloursUsed == 0 ? fullTable : std::min(coloursUsed, fullTable);
    const std::size_t entryBytes = core ? 3 : 4;  // OS/2 tables have no reserved byte
    const std::vector<std::uint8_t> table =
        Required(BytesAt(source, tableOffset, std::uint64_t{entries} * entryBytes));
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

void RequireAffordableSize(const BmpLayout& layout, std::uint64_t fileBytes) {
  const std::uint64_t pictureBytes = PaddedRowBytes(layout.width, BitsPerPixel(FormatFor(layout))) *
                                     static_cast<std::uint64_t>(layout.height);
  const std::uint64_t perFileByte =
      IsRle(layout.compression) ? kRleBytesPerFileByte : kPlainBytesPerFileByte;
  if (pictureBytes > std::max(kAlwaysAllowedBytes, perFileByte * fileBytes)) {
    Fail(OutOfMemoryFault(layout.width, layout.height));
  }
}

std::array<Rgb, 256> FullPalette(const std::vector<Rgb>& table) {
  std::array<Rgb, 256> palette{};  // indices past the file's table are black
  std::copy_n(table.begin(), std::min<std::size_t>(table.size(), palette.size()), palette.begin());
  return palette;
}

RowFormat RowFormatFor(const BmpLayout& layout) {
  RowFormat format;
  format.width = layout.width;
  format.height = layout.height;
  format.pixelFormat = FormatFor(layout);
  if (IsIndexed(format.pixelFormat))
    format.colourTable = layout.colourTable;
  format.channelMasks = layout.masks.value_or(DefaultChannelMasks(format.pixelFormat));
  return format;
}

// Whether the dataBytes bytes of pixel data hold every stored row's pixels
// (the last row's padding may be missing).
bool HoldsEveryRow(std::uint64_t dataBytes, const BmpLayout& layout) {
  const std::uint64_t storedRowBytes = PaddedRowBytes(layout.width, layout.bitCount);
  const std::size_t pixelBytes = RowPixelBytes(layout.width, FormatFor(layout));
  return storedRowBytes * static_cast<std::uint64_t>(layout.height - 1) + pixelBytes <= dataBytes;
}

// Where the pixel data lies in a file: from its offset to the file's end,
// which may be before it.
struct PixelData {
  std::uint64_t start = 0;
  std::uint64_t bytes = 0;
};

PixelData PixelDataOf(const BmpLayout& layout, std::uint64_t fileBytes) {
  const std::uint64_t start = std::min<std::uint64_t>(layout.pixelDataOffset, fileBytes);
  return {start, fileBytes - start};
}

// The stored rows, top to bottom whatever their order in the file, as far as
// the data goes: whole rows as the file holds them, the row the data ends in
// copied with zeros after it, the rest zero. The rows are read a band of
// about one piece at a time, each band a run of whole rows in the file
// (read from its end first in a bottom-up file), so that nothing is read
// twice and no more than a band is held.
void SendStoredRows(PieceReader& reader, PixelData data, const BmpLayout& layout, RowSink& sink) {
  const std::uint64_t storedRowBytes = PaddedRowBytes(layout.width, layout.bitCount);
  const std::size_t pixelBytes = RowPixelBytes(layout.width, FormatFor(layout));
  const auto bandRows = static_cast<std::int32_t>(std::clamp<std::uint64_t>(
      reader.source().pieceBytes() / storedRowBytes, 1, static_cast<std::uint64_t>(layout.height)));
  const std::vector<std::uint8_t> zeros(pixelBytes);
  std::vector<std::uint8_t> partial(pixelBytes);
  std::vector<const std::uint8_t*> batch;
  for (std::int32_t top = 0; top < layout.height; top += bandRows) {
    const std::int32_t rows = std::min(bandRows, layout.height - top);
    const std::int32_t firstStored = layout.topDown ? top : layout.height - top - rows;
    const std::uint64_t bandStart = storedRowBytes * static_cast<std::uint64_t>(firstStored);
    std::span<const std::uint8_t> band;
    if (bandStart < data.bytes) {
      band = reader.bytes(
          data.start + bandStart,
          static_cast<std::size_t>(std::min<std::uint64_t>(
              storedRowBytes * static_cast<std::uint64_t>(rows), data.bytes - bandStart)));
    }
    for (std::int32_t y = top; y < top + rows; ++y) {
      const std::int32_t storedRow = layout.topDown ? y : layout.height - 1 - y;
      const std::uint64_t start =
          storedRowBytes * static_cast<std::uint64_t>(storedRow - firstStored);
      if (start + pixelBytes <= band.size()) {
        batch.push_back(band.data() + start);
      } else if (start < band.size()) {
        std::memcpy(partial.data(), band.data() + start, band.size() - start);
        batch.push_back(partial.data());
      } else {
        batch.push_back(zeros.data());
      }
      if (batch.size() == RowBatch::kRows || y + 1 == top + rows) {
        sink.takeRows(batch);
        batch.clear();
      }
    }
  }
}

// RLE data expanded row by row into 24 bits, top to bottom. Returns false
// when the data ends before the picture does.
bool SendRleRows(std::span<const std::uint8_t> data, const BmpLayout& layout, RowSink& sink) {
  const BmpRleKind kind = layout.compression == kRle8 ? BmpRleKind::Rle8 : BmpRleKind::Rle4;
  const std::array<Rgb, 256> palette = FullPalette(layout.colourTable);
  const BmpRleRows rle(data, kind, palette, layout.width, layout.height);
  RowBatch batch(RowPixelBytes(layout.width, PixelFormat::Bgr24));
  std::size_t filled = 0;
  for (std::int32_t y = 0; y < layout.height; ++y) {
    std::uint8_t* row = batch.row(filled++);
    std::memset(row, 0, RowPixelBytes(layout.width, PixelFormat::Bgr24));
    rle.paintRow(layout.topDown ? y : layout.height - 1 - y, row);
    if (filled == RowBatch::kRows || y + 1 == layout.height) {
      batch.sendTo(sink, filled);
      filled = 0;
    }
  }
  return !rle.dataEndsEarly();
}

}  // namespace

BmpLayout ReadBmpLayout(const ByteSource& source) {
  if (source.size() == 0)
    return BmpLayout();
  CheckFileHeader(FirstBytesOf(source), source.size());
  std::vector<std::uint8_t> head(kHeadBytes);
  head.resize(source.readAt(0, head));
  BmpLayout layout = ReadLayout(ByteReader(head, ByteOrder::LittleEndian), source);
  RequireAffordableSize(layout, source.size());
  return layout;
}

void DecodeBmpRows(const ByteSource& source, const BmpLayout& layout, RowSink& sink,
                   DecodeReport& report) {
  sink.begin(RowFormatFor(layout));
  if (source.size() == 0) {
    report.add({DecodeWarningKind::NoPixels, PictureFormat::Bmp});
    return;
  }
  const PixelData data = PixelDataOf(layout, source.size());
  PieceReader reader(source);
  bool complete = true;
  if (IsRle(layout.compression)) {
    // Runs say nothing of where a row starts, so the data is read once, front
    // to back, and held while the rows are painted.
    complete =
        SendRleRows(reader.bytes(data.start, static_cast<std::size_t>(data.bytes)), layout, sink);
  } else {
    complete = HoldsEveryRow(data.bytes, layout);
    SendStoredRows(reader, data, layout, sink);
  }
  if (!complete)
    report.add({DecodeWarningKind::DataEndsEarly, PictureFormat::Bmp});
}

Bitmap DecodeBmp(const ByteSource& source, const BmpLayout& layout, DecodeReport& report) {
  BitmapFromRows bitmap(DecodeBudget(source.size()));
  DecodeBmpRows(source, layout, bitmap, report);
  return bitmap.take();
}

}  // namespace tavistry
