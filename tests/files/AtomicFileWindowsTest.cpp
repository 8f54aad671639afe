// Saving a file on Windows: the complete new content or the old file, a
// read-only file refused and kept, folders and devices refused, names in any
// script, a new file that replaces nothing, and no temporary file left behind
// either way.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "files/AtomicFile.h"
#include "files/FileWriteError.h"
#include "files/RenameWithoutReplacing.h"
#include "platform/WideText.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

// kOld is 40 bytes and kNew only 8, so a save that kept any of the old tail would fail the
// comparison. kNew holds a zero byte, CR LF, 0x1A and 0xFF, so the content must pass byte for byte
// with no text-mode handling.
const std::vector<std::uint8_t> kOld(40, 'o');
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w', 0, '\r', '\n', 0x1A, 0xFF};

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  return ReadBytes(path);
}

// Returns the raw Win32 attribute bits; callers mask out the bit they check.
DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(WideFromUtf8(path).c_str());
}

// Sets read-only as the only attribute rather than adding the bit to the existing ones.
void SetReadOnly(const std::string& path) {
  ::SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY);
}

// Read-only files cannot be removed with the folder otherwise.
void ClearReadOnly(const std::string& path) {
  ::SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Runs a save that must throw and returns the caught FileWriteError. If nothing is thrown, the
// test is marked failed and a SystemError value is returned only so the caller's checks still have
// something to compare.
FileWriteError SaveFailure(const std::string& path) {
  try {
    WriteFileAtomically(path, kNew);
  } catch (const FileWriteError& error) {
    return error;
  }
  ADD_FAILURE() << "no failure";
  return FileWriteError(FileWriteFailure::SystemError, {}, path, false);
}

// `what` labels the case in test output; `name` is the UTF-8 file name that is saved.
struct NameCase {
  const char* what;
  const char* name;
};

class WindowsSave : public testing::TestWithParam<NameCase> {};

// The first save creates the file and the second replaces 40 old bytes. After each, exactly kNew
// must be there, and the folder must hold only the one name, so no temporary survives either path.
TEST_P(WindowsSave, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
  TemporaryFolder folder;
  const std::string path = folder.file(GetParam().name);
  WriteFileAtomically(path, kNew);
  EXPECT_EQ(ReadAll(path), kNew);
  WriteBytes(path, kOld);
  WriteFileAtomically(path, kNew);
  EXPECT_EQ(ReadAll(path), kNew);
  EXPECT_EQ(folder.names(), std::vector<std::string>{GetParam().name});
}

// Covers ASCII, Japanese, a name outside the Basic Multilingual Plane (a surrogate pair in UTF-16)
// and spaces. The lambda turns each case's `what` into its test name.
INSTANTIATE_TEST_SUITE_P(Names, WindowsSave,
                         testing::Values(NameCase{"Ascii", "sheet.jpg"},
                                         NameCase{"Japanese", "日本語の名前.jpg"},
                                         NameCase{"OutsideTheBmp", "sheet-\xF0\x9F\x93\xB7.jpg"},
                                         NameCase{"Spaces", "a sheet.jpeg"}),
                         [](const auto& named) { return std::string(named.param.what); });

// The refusal must report permission_denied and say the old content is undamaged. The old bytes
// and the read-only bit must still be there, and no extra file may remain.
TEST(WindowsSave, RefusesAReadOnlyFileAndKeepsIt) {
  TemporaryFolder folder;
  const std::string path = folder.write("kept.jpg", kOld);
  SetReadOnly(path);
  const FileWriteError error = SaveFailure(path);
  EXPECT_EQ(error.failure(), FileWriteFailure::ReadOnlyFile);
  EXPECT_EQ(error.code(), std::errc::permission_denied);
  EXPECT_FALSE(error.oldContentMayBeDamaged());
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_NE(AttributesOf(path) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.jpg"});
  ClearReadOnly(path);
}

// A directory at the target name must fail with EISDIR as the error code's value. "NUL" is the
// Windows null device, which is not a regular file.
TEST(WindowsSave, RefusesAFolderAndADevice) {
  TemporaryFolder folder;
  std::filesystem::create_directory(PathFromUtf8(folder.file("folder.jpg")));
  EXPECT_EQ(SaveFailure(folder.file("folder.jpg")).code().value(), EISDIR);
  EXPECT_EQ(SaveFailure("NUL").failure(), FileWriteFailure::NotRegularFile);
}

// The backslash path puts the file in a subfolder that does not exist. The message must be the
// path followed by the POSIX wording.
TEST(WindowsSave, WordsAMissingFolderAsOnPosixSystems) {
  TemporaryFolder folder;
  const std::string path = folder.file("missing\\sheet.jpg");
  EXPECT_EQ(SaveFailure(path).what(), path + ": No such file or directory");
}

// The call returns true when it takes a free name. It returns false when a file already has the
// name, and that file keeps its old bytes. Either way, no temporary remains.
TEST(WindowsNewFile, TakesAFreeNameAndLeavesATakenOneAlone) {
  TemporaryFolder folder;
  const std::string path = folder.file("新しい.jpg");
  EXPECT_TRUE(WriteNewFileAtomically(path, kNew));
  EXPECT_EQ(ReadAll(path), kNew);
  WriteBytes(path, kOld);
  EXPECT_FALSE(WriteNewFileAtomically(path, kNew));
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"新しい.jpg"});
}

// The step writes kOld at the target just before the no-replace rename. This mimics a file
// appearing after the new content is written but before it is moved into place, and the save must
// then return false and leave that file alone.
TEST(WindowsNewFile, LeavesAFileThatAppearsMeanwhileAlone) {
  TemporaryFolder folder;
  const std::string path = folder.file("late.jpg");
  const auto appearing = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    // u8string holds char8_t text in C++20, so the cast reads its bytes as char for WriteBytes.
    WriteBytes(std::string(reinterpret_cast<const char*>(to.u8string().c_str())), kOld);
    return RenameWithoutReplacing(from, to);
  };
  // The unary plus turns the captureless lambda into a plain function pointer.
  EXPECT_FALSE(WriteNewFileAtomically(path, kNew, +appearing));
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"late.jpg"});
}

// With the hard-link step forced, a taken name must be refused and a free one taken. A count of
// two names shows no temporary link or file was left behind.
TEST(WindowsNewFile, TheHardLinkStepRefusesATakenName) {
  TemporaryFolder folder;
  const std::string path = folder.write("taken.jpg", kOld);
  EXPECT_FALSE(WriteNewFileAtomically(path, kNew, LinkWithoutReplacing));
  EXPECT_TRUE(WriteNewFileAtomically(folder.file("free.jpg"), kNew, LinkWithoutReplacing));
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(ReadAll(folder.file("free.jpg")), kNew);
  EXPECT_EQ(folder.names().size(), 2u);
}

}  // namespace
}  // namespace tavistry
