// PNG decoding: our chunk walk checks the header and picks the chunks that
// matter, libpng reads the chunks before the image data and inflates and
// unfilters interlaced files whole; other files are inflated by ISA-L and
// unfiltered here a row at a time, with libpng taking over from the first
// sign of damage. Alpha is blended over white, and the colour type's natural
// layout is kept (see DecodePngRows's contract).
#include "PngDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "IsalImageData.h"
#include "LibpngBoundary.h"
#include "PngChunkScan.h"
#include "PngFeed.h"
#include "PngUnfilter.h"
#include "RgbToBgr.h"
#include "imaging/ImagingError.h"
#include "imaging/bitmap/AlphaOverWhite.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/RowBatch.h"

namespace tavistry {
namespace {

enum ColourType : std::uint8_t { kGray = 0, kRgb = 2, kIndexed = 3, kGrayAlpha = 4, kRgbAlpha = 6 };

// Deflate turns one bit pattern of at least two bits into at most 258 bytes, so
// no stream inflates more than 1032-fold. A header announcing more pixel bytes
// than the image data could ever give is damaged, and is refused before any
// memory is set aside for it.
constexpr std::uint64_t kDeflateMaxExpansion = 1032;
constexpr std::uint64_t kDeflateSlackBytes = 1032;

// Only PLTE, tRNS and slices of IDAT are ever buffered by libpng here.
constexpr png_alloc_size_t kLargestBufferedChunk = 1 << 20;

[[noreturn]] void FailRead(ImagingFailure kind, std::string detail) {
  throw ImagingError({kind, PictureFormat::Png, std::move(detail)});
}

// A file cut short fails for want of data, whatever libpng then says.
ImagingFailure DataFailure(const PngChunkScan& scan) {
  return scan.reachedEnd ? ImagingFailure::DamagedData : ImagingFailure::DataEndsEarly;
}

// --- libpng's callbacks: C frames in between, so nothing here may throw ---------

void ReadFromFeed(png_structp png, png_bytep out, std::size_t length) {
  auto* feed = static_cast<PngFeed*>(png_get_io_ptr(png));
  if (!feed->read(out, length))
    png_error(png, "unexpected end of data");
}

// Settings that hold for the whole read; none of these calls can fail.
// Neither the chunks' checksums nor the image data's Adler-32 decide anything:
// zlib would check the latter only when its bytes happen to arrive with the
// last row's data, so whether a file failed depended on how its chunks were
// cut. Rows that inflate are drawn, whatever the checksum says.
void ConfigureReader(png_structp png) {
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // our own check bounds sizes
  png_set_chunk_malloc_max(png, kLargestBufferedChunk);
  png_set_benign_errors(png, 1);
}

// Owns libpng's read and info structures; libpng's error message goes to
// message, which must outlive the reader.
class LibpngReader {
 public:
  LibpngReader(PngFeed& feed, LibpngErrorMessage& message) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, JumpBackFromLibpng,
                                  IgnoreLibpngWarning);
    if (png_ == nullptr)
      throw std::bad_alloc();
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) {
      png_destroy_read_struct(&png_, nullptr, nullptr);
      throw std::bad_alloc();
    }
    png_set_read_fn(png_, &feed, ReadFromFeed);
    ConfigureReader(png_);
  }
  ~LibpngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  LibpngReader(const LibpngReader&) = delete;
  LibpngReader& operator=(const LibpngReader&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// What the header and the transparency chunk say, copied out of libpng.
struct PngTraits {
  int bitDepth = 0;
  int colourType = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> paletteAlpha;  // tRNS of an indexed file
  std::optional<png_color_16> trnsColour;  // tRNS of a gray or RGB file
};

PngTraits ReadTraits(png_structp png, png_infop info, const PngHeader& header) {
  PngTraits traits;
  traits.bitDepth = header.bitDepth;
  traits.colourType = header.colourType;
  png_colorp palette = nullptr;
  int paletteSize = 0;
  if (png_get_PLTE(png, info, &palette, &paletteSize) & PNG_INFO_PLTE) {
    for (int i = 0; i < std::min(paletteSize, 256); ++i) {
      traits.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    }
  }
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  png_color_16p colour = nullptr;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, &colour) & PNG_INFO_tRNS) {
    if (traits.colourType == kIndexed) {
      if (alpha != nullptr)
        traits.paletteAlpha.assign(alpha, alpha + std::clamp(alphaCount, 0, 256));
    } else if (colour != nullptr) {
      traits.trnsColour = *colour;
    }
  }
  return traits;
}

bool HasAlphaChannel(int colourType) {
  return (colourType & PNG_COLOR_MASK_ALPHA) != 0;
}

void SetUpTransforms(png_structp png, int bitDepth) {
  if (bitDepth == 16)
    png_set_strip_16(png);  // keeps the high byte, of alpha too
  // Alpha comes with the rows and is blended over white here
  // (AlphaOverWhiteRow); colour rows come red first and are turned to blue
  // first here (RgbToBgr), faster than libpng would turn them.
  png_set_interlace_handling(png);
}

// --- From libpng's results to our Bitmap ---------------------------------------

// 2-bit pictures are held at 4 bits per pixel; everything else keeps its depth,
// except that 16-bit samples give their high byte.
PixelFormat FormatFor(int colourType, int bitDepth) {
  if (colourType == kRgb || colourType == kRgbAlpha)
    return PixelFormat::Bgr24;
  if (bitDepth == 1)
    return PixelFormat::Indexed1;
  if (bitDepth == 2 || bitDepth == 4)
    return PixelFormat::Indexed4;
  return PixelFormat::Indexed8;
}

// A gray sample of `bitDepth` bits as an 8-bit level: 0 stays 0 and the
// largest sample becomes 255 (2 bits: x 85, 4 bits: x 17).
std::uint8_t GrayLevel(unsigned sample, int bitDepth) {
  const unsigned largest = (1u << bitDepth) - 1;
  return static_cast<std::uint8_t>(sample * 255 / largest);
}

std::vector<Rgb> GrayTable(int bitDepth) {
  const int depth = std::min(bitDepth, 8);  // 16-bit files are read at 8 bits
  std::vector<Rgb> table(std::size_t{1} << depth);
  for (unsigned i = 0; i < table.size(); ++i) {
    const std::uint8_t level = GrayLevel(i, depth);
    table[i] = {level, level, level};
  }
  return table;
}

// A sample as it decodes at 8 bits, or nothing when the value lies outside the
// bit depth (a key no pixel can have).
std::optional<std::uint8_t> DecodedSample(unsigned value, int bitDepth) {
  if (bitDepth == 16)
    return static_cast<std::uint8_t>(value >> 8);
  if (value >= (1u << bitDepth))
    return std::nullopt;
  return GrayLevel(value, bitDepth);
}

// The colour key a tRNS chunk gives, when it gives one.
std::optional<Rgb> TransparencyKey(const PngTraits& traits) {
  if (traits.colourType == kGray && traits.trnsColour) {
    const auto level = DecodedSample(traits.trnsColour->gray, traits.bitDepth);
    if (!level)
      return std::nullopt;
    return Rgb{*level, *level, *level};
  }
  if (traits.colourType == kRgb && traits.trnsColour) {
    const auto red = DecodedSample(traits.trnsColour->red, traits.bitDepth);
    const auto green = DecodedSample(traits.trnsColour->green, traits.bitDepth);
    const auto blue = DecodedSample(traits.trnsColour->blue, traits.bitDepth);
    if (!red || !green || !blue)
      return std::nullopt;
    return Rgb{*red, *green, *blue};
  }
  if (traits.colourType == kIndexed) {
    // Only a table with one fully transparent entry and every other entry fully
    // opaque (entries past the table count as opaque) works as a key.
    int transparentIndex = -1;
    for (std::size_t i = 0; i < traits.paletteAlpha.size(); ++i) {
      const std::uint8_t alpha = traits.paletteAlpha[i];
      if (alpha == 255)
        continue;
      if (alpha != 0 || transparentIndex >= 0)
        return std::nullopt;
      transparentIndex = static_cast<int>(i);
    }
    if (transparentIndex < 0 ||
        static_cast<std::size_t>(transparentIndex) >= traits.palette.size()) {
      return std::nullopt;
    }
    return traits.palette[static_cast<std::size_t>(transparentIndex)];
  }
  return std::nullopt;
}

// An indexed file's palette with each entry blended over white at the
// opacity its tRNS entry gives (entries past the tRNS table are opaque), so
// that every pixel has the colour it shows on the white sheet.
std::vector<Rgb> PaletteOverWhite(const PngTraits& traits) {
  std::vector<Rgb> table = traits.palette;
  const std::size_t count = std::min(table.size(), traits.paletteAlpha.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t alpha = traits.paletteAlpha[i];
    Rgb& entry = table[i];
    entry = {AlphaOverWhite(entry.red, alpha), AlphaOverWhite(entry.green, alpha),
             AlphaOverWhite(entry.blue, alpha)};
  }
  return table;
}

int ChannelCount(const PngHeader& header) {
  return header.colourType == kRgb         ? 3
         : header.colourType == kRgbAlpha  ? 4
         : header.colourType == kGrayAlpha ? 2
                                           : 1;
}

// The bytes of one row at its stored depth, without its filter byte.
std::uint64_t StoredRowBytes(const PngHeader& header) {
  const std::uint64_t rowBits =
      std::uint64_t{header.width} * ChannelCount(header) * header.bitDepth;
  return (rowBits + 7) / 8;
}

// Pixel bytes of the image data at its stored depth, a lower bound of what the
// stream must inflate to (filter bytes and interlacing only add to it).
std::uint64_t StoredPixelBytes(const PngHeader& header) {
  return StoredRowBytes(header) * header.height;
}

void RequirePlausibleImageData(const PngChunkScan& scan) {
  const std::uint64_t mostInflated =
      scan.imageDataBytes * kDeflateMaxExpansion + kDeflateSlackBytes;
  if (StoredPixelBytes(scan.header) > mostInflated) {
    FailRead(DataFailure(scan), "too little image data for " + std::to_string(scan.header.width) +
                                    " x " + std::to_string(scan.header.height) + " pixels");
  }
}

// libpng packs 2-bit samples four to a byte; we hold them two to a byte. The
// row has room for the wider form; the nibble past the last pixel is zero.
void Widen2BitRowTo4Bits(std::uint8_t* row, std::int32_t width) {
  const auto pixels = static_cast<std::size_t>(width);
  const std::size_t packedBytes = (pixels + 3) / 4;
  // Back to front, so that no packed byte is overwritten before it is read.
  for (std::size_t i = packedBytes; i-- > 0;) {
    const std::uint8_t packed = row[i];
    std::array<std::uint8_t, 4> samples{};
    for (std::size_t s = 0; s < 4 && 4 * i + s < pixels; ++s)
      samples[s] = static_cast<std::uint8_t>((packed >> (6 - 2 * s)) & 3u);
    row[2 * i] = static_cast<std::uint8_t>(samples[0] << 4 | samples[1]);
    if (4 * i + 2 < pixels)
      row[2 * i + 1] = static_cast<std::uint8_t>(samples[2] << 4 | samples[3]);
  }
}

// A libpng read of the kept chunks, set up to the point where the rows'
// format is known.
class PngRowReader {
 public:
  PngRowReader(const ByteSource& source, const PngChunkScan& scan)
      : header_(scan.header),
        budget_(DecodeBudget(scan.fileBytes)),
        pixelFailure_(DataFailure(scan)),
        feed_(source, scan),
        reader_(feed_, message_) {
    png_structp png = reader_.png();
    png_infop info = reader_.info();
    // Everything that may longjmp runs in the lambdas below, which hold no
    // objects with destructors.
    if (!CallLibpng(png, [png, info] { png_read_info(png, info); }))
      failIn(ImagingFailure::DamagedHeader);
    traits_ = ReadTraits(png, info, header_);
    const PngTraits& traits = traits_;
    std::size_t rowBytes = 0;
    const bool updated = CallLibpng(png, [png, info, &traits, &rowBytes] {
      SetUpTransforms(png, traits.bitDepth);
      png_read_update_info(png, info);
      rowBytes = png_get_rowbytes(png, info);
    });
    if (!updated)
      failIn(ImagingFailure::DamagedHeader);
    format_.width = static_cast<std::int32_t>(header_.width);
    format_.height = static_cast<std::int32_t>(header_.height);
    format_.pixelFormat = FormatFor(traits_.colourType, traits_.bitDepth);
    const std::optional<Rgb> key = TransparencyKey(traits_);
    if (traits_.colourType == kIndexed) {
      // A key entry stays as it is, to be left undrawn; any other tRNS table
      // makes its entries see-through to the white below.
      format_.colourTable = key ? traits_.palette : PaletteOverWhite(traits_);
    } else if (IsIndexed(format_.pixelFormat)) {
      format_.colourTable = GrayTable(traits_.bitDepth);
    }
    if (key) {
      format_.transparent = true;
      format_.transparentColour = *key;
    }
    // libpng's rows, with their alpha samples, may be wider than ours: each
    // row is read whole and shrinks into our layout where it lies.
    pngRowBytes_ = rowBytes;
    rowBytes_ = std::max(RowPixelBytes(format_.width, format_.pixelFormat), pngRowBytes_);
  }

  const RowFormat& format() const { return format_; }
  const PngHeader& header() const { return header_; }
  bool interlaced() const { return header_.interlaceMethod != 0; }
  // The room each row needs while it is read: libpng's row or ours,
  // whichever is wider.
  std::size_t rowBytes() const { return rowBytes_; }

  // Reads the next count rows of a non-interlaced file into rows, each with
  // room for rowBytes().
  void readRows(png_bytepp rows, std::size_t count) {
    png_structp png = reader_.png();
    const auto rowCount = static_cast<png_uint_32>(count);
    if (!CallLibpng(png, [png, rows, rowCount] { png_read_rows(png, rows, nullptr, rowCount); }))
      failIn(pixelFailure_);
    for (std::size_t i = 0; i < count; ++i)
      toOurLayout(rows[i]);
  }

  // Reads the whole picture into a new bitmap: the only way for interlaced
  // files, whose passes come back over the same rows. A file with an alpha
  // channel is read into rows of libpng's width first, then blended into the
  // bitmap. Throws std::bad_alloc beyond the decode budget.
  Bitmap readImage() {
    const std::uint64_t stride = Bitmap::StrideFor(format_.width, format_.pixelFormat);
    const bool readAside = pngRowBytes_ > stride;
    const std::uint64_t bytesPerRow = stride + (readAside ? pngRowBytes_ : 0);
    if (bytesPerRow > budget_ / static_cast<std::uint64_t>(format_.height))
      throw std::bad_alloc();
    Bitmap bitmap(format_.width, format_.height, format_.pixelFormat, Bitmap::Fill::Zero);
    bitmap.setColourTable(format_.colourTable);
    bitmap.setTransparent(format_.transparent);
    bitmap.setTransparentColour(format_.transparentColour);
    std::vector<std::uint8_t> aside(readAside ? pngRowBytes_ * bitmap.height() : 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(bitmap.height()));
    for (std::int32_t y = 0; y < bitmap.height(); ++y) {
      const auto index = static_cast<std::size_t>(y);
      rows[index] = readAside ? aside.data() + index * pngRowBytes_ : bitmap.row(y);
    }
    png_structp png = reader_.png();
    if (!CallLibpng(png, [png, &rows] { png_read_image(png, rows.data()); }))
      failIn(pixelFailure_);
    for (std::int32_t y = 0; y < bitmap.height(); ++y) {
      std::uint8_t* row = rows[static_cast<std::size_t>(y)];
      toOurLayout(row);
      if (readAside)
        std::memcpy(bitmap.row(y), row, RowPixelBytes(format_.width, format_.pixelFormat));
    }
    return bitmap;
  }

  // A row as libpng gives it, in the layout of format_, in place: alpha
  // blended over white, colour pixels blue first, 2-bit samples at 4 bits.
  void toOurLayout(std::uint8_t* row) const {
    if (HasAlphaChannel(traits_.colourType)) {
      const int colourChannels = traits_.colourType == kRgbAlpha ? 3 : 1;
      AlphaOverWhiteRow(row, row, static_cast<std::size_t>(format_.width), colourChannels);
    }
    if (format_.pixelFormat == PixelFormat::Bgr24) {
      RgbToBgr(row, format_.width);
    } else if (traits_.bitDepth == 2) {
      Widen2BitRowTo4Bits(row, format_.width);
    }
  }


 private:
  // Fails with the failed read of the file, else with libpng's message as the
  // detail.
  [[noreturn]] void failIn(ImagingFailure kind) const {
    if (feed_.readFailure())
      std::rethrow_exception(feed_.readFailure());
    FailRead(kind, message_.text);
  }

  PngHeader header_;
  std::uint64_t budget_;
  ImagingFailure pixelFailure_;  // the kind a failure in the pixel data has
  LibpngErrorMessage message_;
  PngFeed feed_;
  LibpngReader reader_;
  PngTraits traits_;
  RowFormat format_;
  std::size_t pngRowBytes_ = 0;  // a row as libpng writes it
  std::size_t rowBytes_ = 0;     // the room a row needs: libpng's or ours, the wider
};

// The rows of a non-interlaced file, eight at a time.
void SendRowsOf(PngRowReader& reader, RowSink& sink) {
  sink.begin(reader.format());
  RowBatch batch(reader.rowBytes());
  for (std::int32_t y = 0; y < reader.format().height;) {
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(RowBatch::kRows, reader.format().height - y));
    reader.readRows(batch.pointers(), count);
    batch.sendTo(sink, count);
    y += static_cast<std::int32_t>(count);
  }
}

// --- The image data through ISA-L -------------------------------------------------

// The distance from a byte to the same byte of the pixel to its left, as the
// filters count it: whole bytes, at least one.
std::size_t FilterBytesPerPixel(const PngHeader& header) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(ChannelCount(header)) *
                                      header.bitDepth / 8);
}

// An unfiltered row in the layout libpng gives, in place: 16-bit samples cut
// to their high (first) byte, and in packed rows the bits past the last pixel
// zero (libpng leaves them as they were in a row that was zero).
void CutAsLibpngGives(std::uint8_t* row, std::size_t storedBytes, const PngHeader& header) {
  if (header.bitDepth == 16) {
    for (std::size_t i = 0; i < storedBytes / 2; ++i)
      row[i] = row[2 * i];
    return;
  }
  const unsigned usedBits = (header.width * unsigned{header.bitDepth}) % 8;
  if (header.bitDepth < 8 && usedBits != 0)
    row[storedBytes - 1] &= static_cast<std::uint8_t>(0xFF00u >> usedBits);
}

// The rows of a non-interlaced file, inflated by ISA-L and unfiltered here,
// handed on eight at a time as SendRowsOf hands libpng's. A batch is held
// back until the next one has inflated and unfiltered, and the last one until
// the stream has ended cleanly: zlib reads a little past the row it fills
// (and ISA-L, fed small pieces, may meet damage in a block's header a few
// rows later than zlib does), so libpng can fail on a batch whose own bytes
// are sound, and every batch sent here must be one libpng would have sent
// too. The rows live in a ring of two batches, each row inflated into its
// slot (filter byte first), unfiltered there, and put into our layout there
// once the row below it no longer needs it as the row above.
class IsalRows {
 public:
  static constexpr std::int32_t kBatchRows = static_cast<std::int32_t>(RowBatch::kRows);
  static constexpr std::int32_t kSlots = 2 * kBatchRows;
  // Where a row starts in its slot, its filter byte just before: rows start
  // on a 16-byte boundary, as whole vectors for the loops that take them.
  static constexpr std::size_t kRowOffset = 16;

  IsalRows(const ByteSource& source, const PngChunkScan& scan, const PngRowReader& reader)
      : reader_(reader),
        data_(source, scan),
        storedBytes_(static_cast<std::size_t>(StoredRowBytes(scan.header))),
        bytesPerPixel_(FilterBytesPerPixel(scan.header)),
        slotBytes_(RoundUpToRowOffset(kRowOffset + std::max(storedBytes_, reader.rowBytes()))),
        slots_(static_cast<std::size_t>(kSlots) * slotBytes_) {}

  // Sends what it can vouch for to sink (whose begin has been called); true
  // when every row was sent and the stream ended cleanly, false when libpng
  // must take over after rowsSent().
  bool sendTo(RowSink& sink) {
    if (!data_.startsPlainly())
      return false;
    const std::int32_t height = reader_.format().height;
    std::int32_t heldTop = 0;  // the held batch: rows heldTop to top
    for (std::int32_t top = 0; top < height; top += kBatchRows) {
      const std::int32_t end =
          static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{top} + kBatchRows, height));
      for (std::int32_t y = top; y < end; ++y) {
        if (!inflate(y))
          return false;
        if (y > 0)
          toOurLayout(y - 1);
      }
      send(sink, heldTop, top);
      heldTop = top;
    }
    if (!data_.endsCleanly())
      return false;
    toOurLayout(height - 1);
    send(sink, heldTop, height);
    return true;
  }

  std::int32_t rowsSent() const { return sent_; }

 private:
  static std::size_t RoundUpToRowOffset(std::size_t bytes) {
    return (bytes + kRowOffset - 1) / kRowOffset * kRowOffset;
  }

  // Row y's bytes in its slot. Row -1's is the last slot, which row 15 takes
  // after row 0 has been unfiltered: still all zero, the row above the first.
  std::uint8_t* rowBytes(std::int32_t y) {
    const auto index = static_cast<std::size_t>((y + kSlots) % kSlots);
    return slots_.data() + index * slotBytes_ + kRowOffset;
  }

  // Inflates and unfilters row y below row y - 1, which is still as stored.
  bool inflate(std::int32_t y) {
    std::uint8_t* row = rowBytes(y);
    std::uint8_t* filterType = row - 1;
    if (!data_.fill(std::span(filterType, storedBytes_ + 1)))
      return false;
    return UnfilterPngRow(*filterType, row, rowBytes(y - 1), storedBytes_, bytesPerPixel_);
  }

  void toOurLayout(std::int32_t y) {
    std::uint8_t* row = rowBytes(y);
    CutAsLibpngGives(row, storedBytes_, reader_.header());
    reader_.toOurLayout(row);
  }

  // Rows top to end; none before the first batch is held.
  void send(RowSink& sink, std::int32_t top, std::int32_t end) {
    if (top == end)
      return;
    std::array<const std::uint8_t*, RowBatch::kRows> rows{};
    const auto count = static_cast<std::size_t>(end - top);
    for (std::size_t i = 0; i < count; ++i)
      rows[i] = rowBytes(top + static_cast<std::int32_t>(i));
    sink.takeRows(std::span(rows.data(), count));
    sent_ = end;
  }

  const PngRowReader& reader_;
  IsalImageData data_;
  std::size_t storedBytes_;
  std::size_t bytesPerPixel_;
  std::size_t slotBytes_;            // room for a row as stored or as ours, and the filter byte
  std::vector<std::uint8_t> slots_;  // the ring, zero to begin with
  std::int32_t sent_ = 0;
};

// A sink that passes on everything after the first `skipped` rows: libpng
// reading a file again after ISA-L sent its first rows.
class RowsAfter final : public RowSink {
 public:
  RowsAfter(RowSink& sink, std::int32_t skipped) : sink_(sink), skipped_(skipped) {}

  void begin(const RowFormat&) override {}  // the sink has begun already
  void takeRows(std::span<const std::uint8_t* const> rows) override {
    const auto dropped = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(skipped_));
    skipped_ -= static_cast<std::int32_t>(dropped);
    if (dropped < rows.size())
      sink_.takeRows(rows.subspan(dropped));
  }

 private:
  RowSink& sink_;
  std::int32_t skipped_;
};

// The rows of a non-interlaced file through ISA-L; where it cannot vouch for
// the data, libpng reads the file again from the start and sends the rest, so
// that the rows, the failure and its message are libpng's.
void SendRowsThroughIsal(const ByteSource& source, const PngChunkScan& scan, PngRowReader& reader,
                         RowSink& sink) {
  sink.begin(reader.format());
  IsalRows isal(source, scan, reader);
  if (isal.sendTo(sink))
    return;
  PngRowReader again(source, scan);
  RowsAfter rest(sink, isal.rowsSent());
  SendRowsOf(again, rest);
}

// The rows of a non-interlaced file by the inflater asked for.
void SendRowsBy(PngInflater inflater, const ByteSource& source, const PngChunkScan& scan,
                PngRowReader& reader, RowSink& sink) {
  if (inflater == PngInflater::Isal) {
    SendRowsThroughIsal(source, scan, reader, sink);
  } else {
    SendRowsOf(reader, sink);
  }
}

}  // namespace

PngChunkScan ReadPngChunks(const ByteSource& source) {
  PngChunkScan scan = ScanPngChunks(source, PngScanExtent::Whole);
  RequirePlausibleImageData(scan);
  return scan;
}

namespace {

// Every row was read, so only chunks after the image data can be missing.
void ReportMissingEnd(const PngChunkScan& scan, DecodeReport& report) {
  if (!scan.reachedEnd)
    report.add({DecodeWarningKind::DataEndsEarly, PictureFormat::Png});
}

}  // namespace

void DecodePngRows(const ByteSource& source, const PngChunkScan& scan, RowSink& sink,
                   DecodeReport& report, PngInflater inflater) {
  PngRowReader reader(source, scan);
  if (reader.interlaced()) {
    SendRows(reader.readImage(), sink);
  } else {
    SendRowsBy(inflater, source, scan, reader, sink);
  }
  ReportMissingEnd(scan, report);
}

Bitmap DecodePng(const ByteSource& source, const PngChunkScan& scan, DecodeReport& report,
                 PngInflater inflater) {
  PngRowReader reader(source, scan);
  if (reader.interlaced()) {
    Bitmap bitmap = reader.readImage();
    ReportMissingEnd(scan, report);
    return bitmap;
  }
  BitmapFromRows bitmap(DecodeBudget(scan.fileBytes));
  SendRowsBy(inflater, source, scan, reader, bitmap);
  ReportMissingEnd(scan, report);
  return bitmap.take();
}

}  // namespace tavistry
