// Whole-file reads: contents come back byte for byte, small or large (large
// buffers take the huge-page path), and unreadable paths fail with the path.
#include "imaging/io/FileContents.h"

#include <gtest/gtest.h>

#include "imaging/ImagingError.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

TEST(FileContents, ReadsEveryByteOfSmallAndLargeFiles) {
  const test::TemporaryFolder directory;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536},
                                 std::size_t{3} << 20, (std::size_t{4} << 20) + 7}) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    const FileBytes read = ReadFileContents(directory.write("file.bin", bytes));
    ASSERT_EQ(read.size(), size);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin())) << "size " << size;
  }
}

TEST(FileContents, UnreadablePathsNameThePath) {
  const test::TemporaryFolder directory;
  for (const std::string& path : {directory.file("missing"), directory.file("")}) {
    try {
      ReadFileContents(path);
      FAIL() << path;
    } catch (const ImagingError& error) {
      EXPECT_EQ(error.what(), "ファイル " + path + " は開けません");
    }
  }
}

}  // namespace
}  // namespace tavistry
