// ISA-L's path through a PNG file against libpng's: for every colour type and
// depth, filter, way of cutting the image data into chunks, and for damaged,
// cut and oddly declared streams, both hand on the same rows and warnings and
// fail alike.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/MemorySource.h"
#include "imaging/png/PngFormat.h"
#include "support/PngFixtures.h"

namespace tavistry {
namespace {

// --- Files built from a chosen zlib stream ------------------------------------

struct StreamedPng {
  // 37 by 29 is not a multiple of 8 in either direction, so partly filled bytes appear at low
  // depths.
  std::uint32_t width = 37;
  std::uint32_t height = 29;
  std::uint8_t colourType = 2;
  std::uint8_t bitDepth = 8;
  // Level 0 stores the rows uncompressed inside the zlib stream.
  int level = 6;                 // zlib's compression level; 0 stores
  std::size_t idatBytes = 4096;  // the most bytes of stream per IDAT chunk
  // Seeds mt19937, so the same settings always give the same rows.
  std::uint32_t seed = 1;
};

int Channels(std::uint8_t colourType) {
  // Samples per pixel. Indexed (3) and gray (0) both fall to 1.
  return colourType == 2 ? 3 : colourType == 6 ? 4 : colourType == 4 ? 2 : 1;
}

// Rows of filter bytes 0 to 4 in turn and samples that repeat often enough for
// matches of every distance: whatever the bytes, each filter undoes to
// something, and both paths must agree on it.
std::vector<std::uint8_t> FilteredRows(const StreamedPng& png) {
  // Row bits are rounded up to whole bytes. At 1 bit and 37 wide that is 5 bytes; 8-bit RGB at 37
  // wide is 111 bytes.
  const std::size_t rowBytes =
      (std::size_t{png.width} * Channels(png.colourType) * png.bitDepth + 7) / 8;
  std::mt19937 random(png.seed);
  std::vector<std::uint8_t> rows;
  for (std::uint32_t y = 0; y < png.height; ++y) {
    // Each row starts with a filter byte cycling 0 to 4, so every filter type appears.
    rows.push_back(static_cast<std::uint8_t>(y % 5));
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // After the first 40 bytes, two in three bytes copy one of the last 40. That gives deflate
      // short matches at every distance.
      const bool repeat = rows.size() > 40 && random() % 3 != 0;
      rows.push_back(repeat ? rows[rows.size() - 1 - random() % 40]
                            : static_cast<std::uint8_t>(random()));
    }
  }
  return rows;
}

std::vector<std::uint8_t> ZlibStream(const std::vector<std::uint8_t>& bytes, int level) {
  std::vector<std::uint8_t> out(compressBound(bytes.size()));
  uLongf size = out.size();
  // compress2 fails only on a bad level or too small a buffer. Either way the test is stopped.
  if (compress2(out.data(), &size, bytes.data(), bytes.size(), level) != Z_OK)
    throw std::runtime_error("zlib refused");
  out.resize(size);
  return out;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Big-endian, as PNG lengths and header fields are stored.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& payload) {
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  // The zero checksum is always wrong, so every file built here also exercises checksum tolerance.
  PutU32(out, 0);  // checksums are not read
}

std::vector<std::uint8_t> PngFile(const StreamedPng& png, const std::vector<std::uint8_t>& stream,
                                  bool withEnd = true) {
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutU32(header, png.width);
  PutU32(header, png.height);
  // Compression, filter and interlace are all 0, so these files are never interlaced.
  header.insert(header.end(), {png.bitDepth, png.colourType, 0, 0, 0});
  PutChunk(file, "IHDR", header);
  // Indexed files get 256 palette entries and a 4-entry tRNS with a mix of alpha values.
  if (png.colourType == 3) {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 256; ++i)
      palette.insert(palette.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                                     static_cast<std::uint8_t>(255 - i)});
    PutChunk(file, "PLTE", palette);
    PutChunk(file, "tRNS", {0, 128, 255, 7});
  }
  // Splits the stream into IDAT chunks of at most idatBytes: a 1000-byte stream at 333 gives
  // chunks of 333, 333, 333 and 1.
  for (std::size_t at = 0; at < stream.size(); at += png.idatBytes) {
    const std::size_t end = std::min(stream.size(), at + png.idatBytes);
    PutChunk(file, "IDAT", std::vector<std::uint8_t>(stream.begin() + at, stream.begin() + end));
  }
  // Without IEND the file ends straight after its last IDAT.
  if (withEnd)
    PutChunk(file, "IEND", {});
  return file;
}

std::vector<std::uint8_t> PngFile(const StreamedPng& png) {
  return PngFile(png, ZlibStream(FilteredRows(png), png.level));
}

// The stream with its header declaring a window of 2^(8 + info) bytes, its
// check bits made right again.
std::vector<std::uint8_t> WithWindowInfo(std::vector<std::uint8_t> stream, int info) {
  // The low nibble 8 names deflate, and the high nibble is the window info.
  stream[0] = static_cast<std::uint8_t>(info << 4 | 8);
  // Keeps the level and preset-dictionary bits and clears the 5 check bits.
  stream[1] = static_cast<std::uint8_t>(stream[1] & 0xE0);
  // Adds the check value that makes (CMF * 256 + FLG) divisible by 31. For info 7 with FLG bits
  // 0x80: 30848 % 31 = 3, so 28 is added, giving 0x78 0x9C.
  stream[1] = static_cast<std::uint8_t>(stream[1] + (31 - (stream[0] * 256 + stream[1]) % 31) % 31);
  return stream;
}

// --- Both paths -------------------------------------------------------------------

struct Outcome {
  RowFormat format;
  std::vector<std::vector<std::uint8_t>> rows;
  // Warnings are kept even when the decode fails, so both paths must warn alike up to the point of
  // failure.
  std::vector<DecodeWarning> warnings;
  std::optional<ImagingFault> failure;
  std::string message;
};

class RecordedRows final : public RowSink {
 public:
  explicit RecordedRows(Outcome& outcome) : outcome_(outcome) {}
  // The format must arrive before any rows, since takeRows sizes each row from it.
  void begin(const RowFormat& format) override { outcome_.format = format; }
  void takeRows(std::span<const std::uint8_t* const> rows) override {
    // Each row is copied out, as the decoder may reuse its row buffers between batches.
    const std::size_t bytes = RowPixelBytes(outcome_.format.width, outcome_.format.pixelFormat);
    for (const std::uint8_t* row : rows)
      outcome_.rows.emplace_back(row, row + bytes);
  }

 private:
  Outcome& outcome_;
};

Outcome DecodeBy(PngInflater inflater, const std::vector<std::uint8_t>& file) {
  Outcome outcome;
  RecordedRows sink(outcome);
  DecodeReport report;
  try {
    // The inflater choice goes only to OpenPngPicture, and everything downstream is shared.
    OpenPngPicture(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())), inflater)
        ->streamTo(sink, report);
  } catch (const ImagingError& error) {
    // Rows already taken stay in the outcome, so a failure after some rows is compared row by row.
    outcome.failure = error.fault();
    outcome.message = error.what();
  }
  outcome.warnings = report.warnings();
  return outcome;
}

void ExpectSameOutcome(const std::vector<std::uint8_t>& file, const std::string& name) {
  SCOPED_TRACE(name);
  const Outcome isal = DecodeBy(PngInflater::Isal, file);
  const Outcome libpng = DecodeBy(PngInflater::Libpng, file);
  EXPECT_EQ(isal.format.width, libpng.format.width);
  EXPECT_EQ(isal.format.pixelFormat, libpng.format.pixelFormat);
  EXPECT_EQ(isal.format.colourTable, libpng.format.colourTable);
  EXPECT_EQ(isal.format.transparent, libpng.format.transparent);
  // The counts are compared first for a short message, then the rows themselves.
  EXPECT_EQ(isal.rows.size(), libpng.rows.size());
  EXPECT_TRUE(isal.rows == libpng.rows);
  EXPECT_EQ(isal.warnings, libpng.warnings);
  // ASSERT keeps the failure dereferences below from running when only one path failed. libpng's
  // message shows what it reported.
  ASSERT_EQ(isal.failure.has_value(), libpng.failure.has_value()) << libpng.message;
  if (isal.failure) {
    EXPECT_EQ(isal.failure->kind, libpng.failure->kind);
    EXPECT_EQ(isal.failure->detail, libpng.failure->detail);
    EXPECT_EQ(isal.message, libpng.message);
  }
}

// --- The cases ----------------------------------------------------------------------

TEST(PngInflater, EveryLayoutAndChunkingGivesLibpngsRows) {
  const std::pair<std::uint8_t, std::uint8_t> layouts[] = {
      {0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
      {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  for (const auto& [colourType, bitDepth] : layouts) {
    // Level 0 stores, 1 compresses least and 9 most.
    for (const int level : {0, 1, 9}) {
      // One byte per IDAT splits every deflate symbol across chunks, while 1 << 20 puts the whole
      // stream in one chunk.
      for (const std::size_t idatBytes : {std::size_t{1}, std::size_t{333}, std::size_t{1} << 20}) {
        StreamedPng png;
        png.colourType = colourType;
        png.bitDepth = bitDepth;
        png.level = level;
        png.idatBytes = idatBytes;
        const auto file = PngFile(png);
        ExpectSameOutcome(file, "type " + std::to_string(colourType) + " depth " +
                                    std::to_string(bitDepth) + " level " +
                                    std::to_string(level) + " idat " + std::to_string(idatBytes));
        // Agreement alone would pass if both paths failed, so the ISA-L path must also succeed.
        ASSERT_FALSE(DecodeBy(PngInflater::Isal, file).failure);
      }
    }
  }
}

TEST(PngInflater, LibpngsOwnFilesGiveLibpngsRows) {
  for (const test::NamedFile& seed : test::PngSeedFiles()) {
    ExpectSameOutcome(seed.bytes, seed.name);
    ExpectSameOutcome(test::WithImageDataWindow(seed.bytes, 7), seed.name + " full window");
  }
}

// A larger colour file whose rows take several batches, damaged in many ways.
StreamedPng DamageBase() {
  StreamedPng png;
  // At 8-bit RGBA, 61 pixels make rows of 244 sample bytes plus a filter byte, and 83 rows of
  // these need several batches.
  png.width = 61;
  png.height = 83;
  png.colourType = 6;
  png.idatBytes = 997;
  return png;
}

// Rows of two bytes: a batch is vouched for by the next row, which is then
// only a filter byte and a sample, so every byte is damaged in turn.
StreamedPng NarrowDamageBase() {
  StreamedPng png;
  // One 8-bit gray pixel per row gives two bytes per row: the filter byte and the sample.
  png.width = 1;
  png.height = 300;
  png.colourType = 0;
  png.idatBytes = 7;
  return png;
}

TEST(PngInflater, DamagedStreamsFailAsLibpngFailsAfterTheSameRows) {
  // The wide file is damaged at every 41st byte, and the narrow one at every byte.
  for (const auto& [png, every] : {std::pair{DamageBase(), std::size_t{41}},
                                   std::pair{NarrowDamageBase(), std::size_t{1}}}) {
    const auto stream = ZlibStream(FilteredRows(png), png.level);
    for (std::size_t at = 0; at < stream.size(); at += every) {
      // 0x01 changes a single bit, and 0xFF inverts the whole byte.
      for (const std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
        auto damaged = stream;
        damaged[at] ^= flip;
        ExpectSameOutcome(PngFile(png, damaged), std::to_string(png.width) + " wide, byte " +
                                                     std::to_string(at) + " ^ " +
                                                     std::to_string(flip));
      }
    }
  }
}

TEST(PngInflater, CutFilesFailOrWarnAsLibpngDoes) {
  const auto file = PngFile(DamageBase());
  // Cuts start at byte 40, past the signature and the 25-byte IHDR chunk, and move on 97 bytes at
  // a time.
  for (std::size_t length = 40; length < file.size(); length += 97)
    ExpectSameOutcome(std::vector<std::uint8_t>(file.begin(), file.begin() + length),
                      "cut at " + std::to_string(length));
  const StreamedPng png = DamageBase();
  const auto stream = ZlibStream(FilteredRows(png), png.level);
  // The file has no IEND. Dropping 1 to 4 bytes cuts into the 4-byte Adler-32 trailer, and 5 or 6
  // cut into the deflate data. Dropping 0 leaves only the IEND missing.
  for (std::size_t dropped = 0; dropped <= 6; ++dropped) {
    const std::vector<std::uint8_t> shorter(stream.begin(), stream.end() - dropped);
    ExpectSameOutcome(PngFile(png, shorter, false), "stream less " + std::to_string(dropped));
  }
}

TEST(PngInflater, WindowHeaderAndChecksumRulesAreLibpngs) {
  const StreamedPng png = DamageBase();
  const auto stream = ZlibStream(FilteredRows(png), png.level);
  // Window info 0 to 8 runs from the smallest window to one past the largest zlib allows.
  for (int info = 0; info <= 8; ++info)
    ExpectSameOutcome(PngFile(png, WithWindowInfo(stream, info)), "window " + std::to_string(info));
  auto badCheck = stream;
  // Flipping a check bit leaves the header sum no longer divisible by 31.
  badCheck[1] ^= 1;
  ExpectSameOutcome(PngFile(png, badCheck), "header check");
  auto dictionary = stream;
  // WithWindowInfo keeps the dictionary bit and redoes the check bits, so only the dictionary flag
  // is out of place.
  dictionary[1] |= 0x20;
  ExpectSameOutcome(PngFile(png, WithWindowInfo(dictionary, 7)), "preset dictionary");
  for (std::size_t i = 1; i <= 4; ++i) {
    auto checksum = stream;
    // The last 4 bytes of a zlib stream are its Adler-32, and each is damaged in turn.
    checksum[checksum.size() - i] ^= 0x10;
    ExpectSameOutcome(PngFile(png, checksum), "checksum byte " + std::to_string(i));
  }
}

// Rows are drawn whatever the Adler-32 checksum says, as the chunks' checksums
// are not read either.
TEST(PngInflater, AWrongChecksumStillGivesEveryRow) {
  const StreamedPng png = DamageBase();
  auto stream = ZlibStream(FilteredRows(png), png.level);
  // Only the Adler-32 changes, so the deflate data still inflates in full.
  stream.back() ^= 0x01;
  for (const PngInflater inflater : {PngInflater::Isal, PngInflater::Libpng}) {
    const Outcome outcome = DecodeBy(inflater, PngFile(png, stream));
    EXPECT_FALSE(outcome.failure);
    // All 83 rows must still come through from either inflater.
    EXPECT_EQ(outcome.rows.size(), png.height);
  }
}

TEST(PngInflater, OddRowCountsFilterBytesAndChunkOrdersAreLibpngs) {
  StreamedPng png = DamageBase();
  auto rows = FilteredRows(png);
  // FilteredRows writes equal-length rows, so this division gives the exact row length, filter
  // byte included.
  const std::size_t step = rows.size() / png.height;
  auto badFilter = rows;
  // Row 50's filter byte becomes 5, outside the 0 to 4 range.
  badFilter[step * 50] = 5;
  ExpectSameOutcome(PngFile(png, ZlibStream(badFilter, 6)), "filter type 5 on row 50");
  auto fewer = rows;
  // 70 whole rows and 3 bytes of the next, so the stream ends mid-row.
  fewer.resize(step * 70 + 3);
  ExpectSameOutcome(PngFile(png, ZlibStream(fewer, 6)), "rows missing");
  auto more = rows;
  // Three rows' worth more than the header declares.
  more.insert(more.end(), rows.begin(), rows.begin() + step * 3);
  ExpectSameOutcome(PngFile(png, ZlibStream(more, 6)), "rows to spare");
  auto stream = ZlibStream(rows, 6);
  auto trailing = stream;
  // Five bytes after the Adler-32, still inside the image data.
  trailing.insert(trailing.end(), {1, 2, 3, 4, 5});
  ExpectSameOutcome(PngFile(png, trailing), "bytes after the stream");
  const auto file = PngFile(png, stream);
  // A PLTE chunk after the image data, in an RGBA file.
  ExpectSameOutcome(test::WithChunkBefore(file, "IEND", "PLTE", {1, 2, 3}), "PLTE after data");
  // An IDAT cut off after a palette in the middle of the image data.
  png.idatBytes = stream.size() / 2;
  ExpectSameOutcome(test::WithChunkBefore(PngFile(png, stream), "IEND", "tEXt", {'a', 0, 'b'}),
                    "chunk after data");
}

}  // namespace
}  // namespace tavistry
