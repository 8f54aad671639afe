// Atomic file writing: complete content or the old file, and no temporary file
// left behind either way.
#include "sheet/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "SheetFixtures.h"

namespace tavistry {
namespace {

using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

const std::vector<std::uint8_t> kData = {1, 2, 3, 0, 255};

TEST(AtomicFile, WritesNewAndReplacesExistingFiles) {
  const TemporaryFolder folder;
  const std::string target = folder.file("out.jpg");
  WriteFileAtomically(target, kData);
  EXPECT_EQ(ReadBytes(target), kData);

  WriteBytes(target, std::vector<std::uint8_t>(10000, 7));
  WriteFileAtomically(target, std::vector<std::uint8_t>{9});
  EXPECT_EQ(ReadBytes(target), std::vector<std::uint8_t>{9});
  EXPECT_EQ(folder.names(), std::vector<std::string>{"out.jpg"});
}

TEST(AtomicFile, NewFileHasTheUsualPermissions) {
  const TemporaryFolder folder;
  const mode_t previous = ::umask(022);
  WriteFileAtomically(folder.file("out.jpg"), kData);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat(folder.file("out.jpg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(AtomicFile, FailureNamesPathAndReasonAndLeavesNothing) {
  const TemporaryFolder folder;
  try {
    WriteFileAtomically(folder.file("missing/out.jpg"), kData);
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(error.what()).find(folder.file("missing/out.jpg")), std::string::npos);
  }

  // A folder in the target's place cannot be replaced by a file: the rename
  // fails after the data was written, and the temporary file must go.
  std::filesystem::create_directory(folder.file("taken.jpg"));
  EXPECT_THROW(WriteFileAtomically(folder.file("taken.jpg"), kData), std::system_error);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"taken.jpg"});
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.jpg")));
}

}  // namespace
}  // namespace tavistry
