// Byte sources and the piece reader: a file and the same bytes held in memory
// read alike at any offset and in any piece size, never past the size taken
// at open; a file that shrinks under a read fails as a changed file, paths
// that cannot be read fail with the path, and held bytes are handed out where
// they lie.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/io/FileSource.h"
#include "imaging/io/MemorySource.h"
#include "imaging/io/PieceReader.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
  return bytes;
}

// Everything the reader gives from offset on, asked for a piece at a time.
std::vector<std::uint8_t> ReadOn(PieceReader& reader, std::uint64_t offset) {
  std::vector<std::uint8_t> read;
  for (std::span<const std::uint8_t> piece; !(piece = reader.from(offset)).empty();) {
    read.insert(read.end(), piece.begin(), piece.end());
    offset += piece.size();
  }
  return read;
}

TEST(ByteSource, FilesAndHeldBytesReadAlikeInAnyPieces) {
  const test::TemporaryFolder folder;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000},
                                 std::size_t{3} * kDefaultPieceBytes + 5}) {
    const std::vector<std::uint8_t> bytes = Pattern(size);
    const std::string path = folder.write("file.bin", bytes);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, kDefaultPieceBytes}) {
      SCOPED_TRACE(std::to_string(size) + " bytes in pieces of " + std::to_string(piece));
      const std::unique_ptr<ByteSource> file = OpenFileSource(path, piece);
      const MemorySource held(FileBytes(bytes.begin(), bytes.end()));
      for (const ByteSource* source :
           {static_cast<const ByteSource*>(file.get()), static_cast<const ByteSource*>(&held)}) {
        ASSERT_EQ(source->size(), size);
        PieceReader reader(*source);
        for (const std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{size / 3}}) {
          EXPECT_EQ(ReadOn(reader, offset),
                    std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                              bytes.end()));
        }
        // Counted reads across pieces, cut where the source ends.
        const std::span<const std::uint8_t> middle = reader.bytes(size / 2, 10);
        EXPECT_EQ(std::vector<std::uint8_t>(middle.begin(), middle.end()),
                  std::vector<std::uint8_t>(
                      bytes.begin() + static_cast<std::ptrdiff_t>(size / 2),
                      bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, size / 2 + 10))));
        EXPECT_TRUE(reader.bytes(size, 4).empty());
        std::uint8_t past[4];
        EXPECT_EQ(source->readAt(size + 1, past), 0u);
        EXPECT_EQ(source->readAt(0, std::span<std::uint8_t>()), 0u);
      }
    }
  }
}

TEST(ByteSource, HeldBytesAreHandedOutWhereTheyLie) {
  const std::vector<std::uint8_t> bytes = Pattern(100);
  const MemorySource held{std::span<const std::uint8_t>(bytes)};
  PieceReader reader(held);
  EXPECT_EQ(reader.from(10).data(), bytes.data() + 10);
  EXPECT_EQ(reader.from(10).size(), 90u);
  EXPECT_EQ(reader.bytes(20, 5).data(), bytes.data() + 20);
}

// What grows after the open is never read; what is cut off fails the read
// that misses it.
TEST(ByteSource, AFileReadsAsItWasOpenedOrFailsAsChanged) {
  const test::TemporaryFolder folder;
  const std::vector<std::uint8_t> bytes = Pattern(5000);
  const std::string path = folder.write("file.bin", bytes);
  const std::unique_ptr<ByteSource> source = OpenFileSource(path, 64);
  test::WriteBytes(path, Pattern(9000));
  std::vector<std::uint8_t> all(9000);
  EXPECT_EQ(source->readAt(0, all), 5000u);

  std::filesystem::resize_file(path, 3000);
  std::vector<std::uint8_t> tail(100);
  try {
    source->readAt(2950, tail);
    FAIL() << "a read past the new end must fail";
  } catch (const ImagingError& error) {
    EXPECT_EQ(error.fault().kind, ImagingFailure::FileChanged);
  }
  EXPECT_EQ(source->readAt(100, tail), tail.size());  // what is still there reads
}

TEST(ByteSource, UnreadablePathsNameThePath) {
  const test::TemporaryFolder folder;
  for (const std::string& path : {folder.file("missing"), folder.path()}) {
    try {
      OpenFileSource(path);
      FAIL() << path;
    } catch (const ImagingError& error) {
      EXPECT_EQ(error.fault().file, path);
      EXPECT_EQ(error.fault().kind, ImagingFailure::CannotRead);
      EXPECT_NE(error.fault().systemError, 0);
    }
  }
}

}  // namespace
}  // namespace tavistry
