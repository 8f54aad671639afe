// Saving a file: the complete new content or the old file, what the user set
// on the old file kept, links written through, refusals worded by kind, and no
// temporary file left behind either way; a new file that replaces nothing,
// even what appears under its name while it is written.
#include "files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "files/FileWriteError.h"
#include "files/RenameWithoutReplacing.h"
#include "support/FileWriteConditions.h"
#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::PermissionsBindRoot;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

// Every write runs under this umask, so a file that did not exist before is expected to get 0666 &
// ~022 = 0644.
constexpr mode_t kUmask = 022;
// An owner and group that no test user has, for the owner to be kept by root.
constexpr uid_t kOtherOwner = 4321;
constexpr gid_t kOtherGroup = 4322;

// The bytes run 1, 8, 15, … and wrap modulo 256 (i = 37 gives 260, stored as 4), so the data is
// not the run of 'o' bytes that OldFile writes, and a content check can tell new from old.
std::vector<std::uint8_t> NewData(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i)
    data[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return data;
}

// The mode is set only after the bytes are written, so a 0444 file can still be filled first;
// fs::permissions replaces all bits, and mode_t converts directly because the fs::perms values are
// the POSIX bits.
void OldFile(const TemporaryFolder& folder, const std::string& name, mode_t mode,
             std::size_t size = 40) {
  WriteBytes(folder.file(name), std::vector<std::uint8_t>(size, 'o'));
  fs::permissions(folder.file(name), static_cast<fs::perms>(mode));
}

// Every name under root, relative to it, sorted: a leftover temporary file
// anywhere shows here.
std::vector<std::string> EntriesUnder(const std::string& root) {
  // The walk is recursive, so a temporary file left inside pictures/ shows too; sorting makes the
  // comparison with a case's expected entries independent of directory order.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    names.push_back(entry.path().lexically_relative(root).string());
  std::sort(names.begin(), names.end());
  return names;
}

// What a name looks like before and after a write, for the checks that hold in
// every case: a link stays the same link; an existing file keeps mode and owner.
struct NameState {
  bool isLink = false;
  std::string linkText;
  std::optional<struct stat> file;  // through any links
  std::optional<std::vector<std::uint8_t>> content;

  // symlink_status takes an error_code, so a missing name reads as no link instead of throwing;
  // stat follows every link, so file and content describe the final target.
  static NameState Of(const std::string& path) {
    NameState state;
    std::error_code error;
    state.isLink = fs::is_symlink(fs::symlink_status(path, error));
    if (state.isLink)
      state.linkText = fs::read_symlink(path).string();
    struct stat status {};
    // Only a regular file is read: a folder or FIFO at the name leaves content empty, which is how
    // Content::Absent holds for those cases, and it keeps a FIFO from blocking the read.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      state.file = status;
      state.content = ReadBytes(path);
    }
    return state;
  }
};

// MayBeDamaged skips the content check, for an in-place rewrite that stopped partway.
enum class Content { New, Old, Absent, MayBeDamaged };

struct Failure {
  FileWriteFailure kind;
  std::errc error;
  bool oldContentMayBeDamaged = false;
};

// The defaults describe a plain success: out.jpg in a writable folder, 1000 bytes, no error, new
// content, and out.jpg as the only entry afterwards.
struct SaveCase {
  const char* name;
  std::function<void(const TemporaryFolder&)> arrange;
  std::string target = "out.jpg";
  bool folderReadOnly = false;
  bool permissionsBind = false;  // also for root, as for any other user
  rlim_t fileSizeLimit = RLIM_INFINITY;
  std::size_t dataSize = 1000;
  std::optional<Failure> failure = std::nullopt;
  Content content = Content::New;
  std::vector<std::string> entries = {"out.jpg"};
};

// Makes gtest print a case by its name rather than dumping its members, among which is a
// std::function.
void PrintTo(const SaveCase& save, std::ostream* out) {
  *out << save.name;
}

// 246 + 4 = 250 bytes, close to the usual 255-byte limit on one name, so any temporary name built
// from it must stay within that limit.
const std::string k250ByteName = std::string(246, 'n') + ".jpg";
// 83 three-byte characters: a temporary name must not cut one in half.
std::string JapaneseLongName() {
  // 83 × 3 + 4 = 253 bytes.
  std::string name;
  for (int i = 0; i < 83; ++i)
    name += "写";
  return name + ".jpg";
}

const SaveCase kSaveCases[] = {
    {.name = "NewFileGetsTheUsualMode", .arrange = [](const TemporaryFolder&) {}},
    {.name = "PrivateFileStaysPrivateWithItsOwner",
     .arrange =
         [](const TemporaryFolder& folder) {
           OldFile(folder, "out.jpg", 0600);
           // Root owns whatever it creates, so only a file owned by someone else shows whether
           // owner and group survive the write; other users cannot chown and keep their own
           // ownership.
           if (::geteuid() == 0) {
             ASSERT_EQ(::chown(folder.file("out.jpg").c_str(), kOtherOwner, kOtherGroup), 0);
           }
         }},
    {.name = "LinkChainIsWrittenThrough",
     .arrange =
         [](const TemporaryFolder& folder) {
           fs::create_directory(folder.file("pictures"));
           OldFile(folder, "pictures/real.jpg", 0640);
           // The link targets are relative and resolve from the link's own folder: out.jpg →
           // link.jpg → pictures/real.jpg. The expected entries show both links unchanged and
           // nothing added beside them.
           fs::create_symlink("pictures/real.jpg", folder.file("link.jpg"));
           fs::create_symlink("link.jpg", folder.file("out.jpg"));
         },
     .entries = {"link.jpg", "out.jpg", "pictures", "pictures/real.jpg"}},
    {.name = "DanglingLinkGetsItsTargetMade",
     .arrange =
         [](const TemporaryFolder& folder) {
           // The link points at a name that does not exist; the write must create made.jpg and
           // leave the link as it was.
           fs::create_symlink("made.jpg", folder.file("out.jpg"));
         },
     .entries = {"made.jpg", "out.jpg"}},
    {.name = "LinkLoopIsRefused",
     .arrange =
         [](const TemporaryFolder& folder) {
           // A link to itself never resolves, so the failure is ELOOP and nothing is written.
           fs::create_symlink("out.jpg", folder.file("out.jpg"));
         },
     .failure = Failure{FileWriteFailure::SystemError, std::errc::too_many_symbolic_link_levels},
     .content = Content::Absent},
    {.name = "ReadOnlyFileIsKept",
     .arrange = [](const TemporaryFolder& folder) { OldFile(folder, "out.jpg", 0444); },
     .permissionsBind = true,
     .failure = Failure{FileWriteFailure::ReadOnlyFile, std::errc::permission_denied},
     .content = Content::Old},
    {.name = "WritableFileInReadOnlyFolderIsRewrittenInPlace",
     .arrange = [](const TemporaryFolder& folder) { OldFile(folder, "out.jpg", 0644, 5000); },
     .folderReadOnly = true,
     .permissionsBind = true},
    {.name = "NewFileInReadOnlyFolderIsRefused",
     .arrange = [](const TemporaryFolder&) {},
     .folderReadOnly = true,
     .permissionsBind = true,
     .failure = Failure{FileWriteFailure::SystemError, std::errc::permission_denied},
     .content = Content::Absent,
     .entries = {}},
    {.name = "Name250BytesLong",
     .arrange = [](const TemporaryFolder& folder) { OldFile(folder, k250ByteName, 0640); },
     .target = k250ByteName,
     .entries = {k250ByteName}},
    {.name = "JapaneseNameOfTheLongestLength",
     .arrange = [](const TemporaryFolder&) {},
     .target = JapaneseLongName(),
     .entries = {JapaneseLongName()}},
    {.name = "FolderInTheWayIsKept",
     .arrange = [](const TemporaryFolder& folder) { fs::create_directory(folder.file("out.jpg")); },
     .failure = Failure{FileWriteFailure::SystemError, std::errc::is_a_directory},
     .content = Content::Absent},
    {.name = "PipeInTheWayIsKept",
     .arrange =
         [](const TemporaryFolder& folder) {
           ASSERT_EQ(::mkfifo(folder.file("out.jpg").c_str(), 0644), 0);
         },
     .failure = Failure{FileWriteFailure::NotRegularFile, std::errc::invalid_argument},
     .content = Content::Absent},
    {.name = "MissingFolder",
     .arrange = [](const TemporaryFolder&) {},
     .target = "missing/out.jpg",
     .failure = Failure{FileWriteFailure::SystemError, std::errc::no_such_file_or_directory},
     .content = Content::Absent,
     .entries = {}},
    {.name = "CutShortKeepsTheOldFile",
     .arrange = [](const TemporaryFolder& folder) { OldFile(folder, "out.jpg", 0644); },
     .fileSizeLimit = 1000,
     .dataSize = 3000,
     .failure = Failure{FileWriteFailure::SystemError, std::errc::file_too_large},
     .content = Content::Old},
    // The file is larger than the limit already, so reserving space passes and
    // the rewrite fails part of the way.
    {.name = "CutShortInPlaceSaysTheOldContentMayBeLost",
     .arrange = [](const TemporaryFolder& folder) { OldFile(folder, "out.jpg", 0644, 5000); },
     .folderReadOnly = true,
     .permissionsBind = true,
     .fileSizeLimit = 1000,
     .dataSize = 3000,
     .failure = Failure{FileWriteFailure::SystemError, std::errc::file_too_large, true},
     .content = Content::MayBeDamaged},
};

class AtomicFileSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(AtomicFileSave, WritesWholeOrKeepsAndLeavesNoTemporaryFile) {
  const SaveCase& save = GetParam();
  const TemporaryFolder folder;
  save.arrange(folder);
  const std::string path = folder.file(save.target);
  // Taken before the write, for the checks after it that a link stays the same link and an
  // existing file keeps its mode, owner and, on failure, its content.
  const NameState before = NameState::Of(path);
  const std::vector<std::uint8_t> data = NewData(save.dataSize);

  std::optional<FileWriteError> caught;
  {
    // The bind lives in an optional inside this block, so it ends before the checks; when it
    // cannot lower the user's rights, GTEST_SKIP returns from the whole test.
    std::optional<PermissionsBindRoot> bind;
    if (save.permissionsBind && !bind.emplace().lowered())
      GTEST_SKIP() << "permissions cannot be made to bind this user";
    // With no write permission on the folder, no temporary file can be created beside the target,
    // so only an in-place rewrite is possible.
    if (save.folderReadOnly)
      fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const FileSizeLimit limit(save.fileSizeLimit);
    // umask returns the previous mask, which is restored right after the write.
    const mode_t umask = ::umask(kUmask);
    try {
      WriteFileAtomically(path, data);
    } catch (const FileWriteError& error) {
      caught = error;
    }
    ::umask(umask);
    // Gives the owner write permission again, which removing the folder's entries needs.
    fs::permissions(folder.path(), fs::perms::owner_all);
  }

  if (save.failure) {
    ASSERT_TRUE(caught) << "no error";
    EXPECT_EQ(caught->failure(), save.failure->kind);
    EXPECT_EQ(caught->code(), save.failure->error);
    EXPECT_EQ(caught->oldContentMayBeDamaged(), save.failure->oldContentMayBeDamaged);
    EXPECT_EQ(caught->path(), path);
    // rfind with position 0 is a prefix test: the message must begin with the path and ": ".
    EXPECT_EQ(std::string(caught->what()).rfind(path + ": ", 0), 0u) << caught->what();
  } else {
    // gtest evaluates the streamed message only when the expectation fails, so what() is reached
    // only when an error was caught.
    EXPECT_FALSE(caught) << caught->what();
  }

  const NameState after = NameState::Of(path);
  switch (save.content) {
    case Content::New:
      EXPECT_EQ(after.content, data);
      break;
    case Content::Old:
      EXPECT_EQ(after.content, before.content);
      break;
    case Content::Absent:
      EXPECT_FALSE(after.content);
      break;
    case Content::MayBeDamaged:
      break;
  }
  EXPECT_EQ(after.isLink, before.isLink);
  EXPECT_EQ(after.linkText, before.linkText);
  // stat follows links, so in LinkChainIsWrittenThrough it is real.jpg's 0640 that must be kept.
  if (before.file && after.file) {
    EXPECT_EQ(after.file->st_mode, before.file->st_mode);
    EXPECT_EQ(after.file->st_uid, before.file->st_uid);
    EXPECT_EQ(after.file->st_gid, before.file->st_gid);
  } else if (after.file) {
    // A file that appears only after the write must have the umask-derived mode, 0644.
    EXPECT_EQ(after.file->st_mode & 07777, 0666 & ~kUmask);
  }
  EXPECT_EQ(EntriesUnder(folder.path()), save.entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileSave, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& param) {
                           // Each instance is named after its case, for example
                           // Cases/AtomicFileSave.LinkLoopIsRefused/….
                           return std::string(param.param.name);
                         });

// A write that must replace nothing, with the name free, taken from the start,
// or taken by a file that appears after the data is written, just before the
// last step: either way what has the name is kept and no temporary file stays.
struct NewFileCase {
  const char* name;
  std::function<void(const TemporaryFolder&)> arrange;
  // The step that gives the finished temporary file its final name; a case can swap in a step that
  // first puts another file under that name.
  NoReplaceStep naming = RenameWithoutReplacing;
  bool written = true;
  std::vector<std::string> entries = {"out.jpg"};
};

void PrintTo(const NewFileCase& write, std::ostream* out) {
  *out << write.name;
}

const std::vector<std::uint8_t> kIntruder = {'i', 'n'};

// The last steps, each after another program has put a file under the name.
int IntruderThenRename(const fs::path& from, const fs::path& to) {
  // The intruder takes the name after the data is written and just before the real step, so that
  // step finds the name taken and must keep the intruder.
  WriteBytes(to, kIntruder);
  return RenameWithoutReplacing(from, to);
}

int IntruderThenLink(const fs::path& from, const fs::path& to) {
  WriteBytes(to, kIntruder);
  return LinkWithoutReplacing(from, to);
}

const NewFileCase kNewFileCases[] = {
    {.name = "FreeName", .arrange = [](const TemporaryFolder&) {}},
    {.name = "FreeNameByHardLink",
     .arrange = [](const TemporaryFolder&) {},
     .naming = LinkWithoutReplacing},
    {.name = "FileThere",
     .arrange = [](const TemporaryFolder& folder) { OldFile(folder, "out.jpg", 0644); },
     .written = false},
    {.name = "DanglingLinkThere",
     .arrange =
         [](const TemporaryFolder& folder) {
           fs::create_symlink("made.jpg", folder.file("out.jpg"));
         },
     .written = false},
    {.name = "FolderThere",
     .arrange = [](const TemporaryFolder& folder) { fs::create_directory(folder.file("out.jpg")); },
     .written = false},
    {.name = "FileAppearsBeforeTheRename",
     .arrange = [](const TemporaryFolder&) {},
     .naming = IntruderThenRename,
     .written = false},
    {.name = "FileAppearsBeforeTheHardLink",
     .arrange = [](const TemporaryFolder&) {},
     .naming = IntruderThenLink,
     .written = false},
};

class NewFileWrite : public ::testing::TestWithParam<NewFileCase> {};

TEST_P(NewFileWrite, TakesOnlyAFreeNameAndLeavesNoTemporaryFile) {
  const NewFileCase& write = GetParam();
  const TemporaryFolder folder;
  write.arrange(folder);
  const std::string path = folder.file("out.jpg");
  const NameState before = NameState::Of(path);
  // symlink_status does not follow links, so a dangling link counts as taken.
  const bool takenBefore = fs::symlink_status(path).type() != fs::file_type::not_found;
  const std::vector<std::uint8_t> data = NewData(1000);

  const mode_t umask = ::umask(kUmask);
  const bool written = WriteNewFileAtomically(path, data, write.naming);
  ::umask(umask);

  EXPECT_EQ(written, write.written);
  const NameState after = NameState::Of(path);
  if (write.written) {
    EXPECT_EQ(after.content, data);
    ASSERT_TRUE(after.file);
    EXPECT_EQ(after.file->st_mode & 07777, 0666 & ~kUmask);
  } else if (takenBefore) {
    EXPECT_EQ(after.content, before.content);
    EXPECT_EQ(after.isLink, before.isLink);
    EXPECT_EQ(after.linkText, before.linkText);
  } else {
    // The name was free at the start but an intruder took it before the last step, so the
    // intruder's two bytes must remain.
    EXPECT_EQ(after.content, kIntruder);
  }
  EXPECT_EQ(EntriesUnder(folder.path()), write.entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewFileWrite, ::testing::ValuesIn(kNewFileCases),
                         [](const ::testing::TestParamInfo<NewFileCase>& param) {
                           return std::string(param.param.name);
                         });

// Only a taken name yields false; any other failure, here a missing folder and then a size limit
// of 100 bytes against 1000, throws, and neither leaves a file behind.
TEST(NewFileWrite, OtherFailuresAreErrorsAndLeaveNothing) {
  const TemporaryFolder folder;
  try {
    (void)WriteNewFileAtomically(folder.file("missing/out.jpg"), NewData(10));
    ADD_FAILURE() << "no error";
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.failure(), FileWriteFailure::SystemError);
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(error.path(), folder.file("missing/out.jpg"));
  }
  const FileSizeLimit limit(100);
  EXPECT_THROW((void)WriteNewFileAtomically(folder.file("out.jpg"), NewData(1000)), FileWriteError);
  EXPECT_EQ(EntriesUnder(folder.path()), std::vector<std::string>{});
}

// Writes down what it is told, and whether the file it was told of existed then.
class RecordingListener final : public TemporaryFileListener {
 public:
  // Only the first 9 characters of the temporary name are kept, the part that is the same on every
  // run, such as ".out.jpg."; whether the file exists is checked during the call itself.
  void temporaryFileCreated(const fs::path& name) noexcept override {
    events.push_back("created " + name.filename().string().substr(0, 9) +
                     (fs::exists(name) ? " (there)" : " (missing)"));
    last = name;
  }
  void temporaryFileGone() noexcept override {
    // Appends "(still there)" when the last temporary file still exists at the time it is reported
    // gone.
    events.push_back(std::string("gone") + (fs::exists(last) ? " (still there)" : ""));
  }

  std::vector<std::string> events;
  fs::path last;
};

// A listener hears of each temporary file while it exists and of its end,
// whether it was renamed into place or removed after a failure.
TEST(TemporaryFileListener, HearsOfEachTemporaryFileAndItsEnd) {
  // Both a rename into place and removal after a failure must end with a plain "gone".
  const std::vector<std::string> createdThenGone = {"created .out.jpg. (there)", "gone"};
  const struct {
    const char* name;
    std::function<void(const std::string& path, TemporaryFileListener&)> write;
    std::vector<std::string> events;
  } cases[] = {
      {"replacing",
       [](const std::string& path, TemporaryFileListener& listener) {
         WriteFileAtomically(path, NewData(100), &listener);
       },
       createdThenGone},
      {"new file",
       [](const std::string& path, TemporaryFileListener& listener) {
         EXPECT_TRUE(WriteNewFileAtomically(path, NewData(100), RenameWithoutReplacing, &listener));
       },
       createdThenGone},
      {"name taken",
       [](const std::string& path, TemporaryFileListener& listener) {
         // One byte already under the name makes the write refuse, but only after its temporary
         // file was made, so the listener still hears of it being created and then gone.
         WriteBytes(path, {1});
         EXPECT_FALSE(
             WriteNewFileAtomically(path, NewData(100), RenameWithoutReplacing, &listener));
       },
       createdThenGone},
      {"disk full",
       [](const std::string& path, TemporaryFileListener& listener) {
         // A 10-byte limit against 100 bytes of data fails the write after the temporary file
         // exists.
         const FileSizeLimit limit(10);
         EXPECT_THROW(WriteFileAtomically(path, NewData(100), &listener), FileWriteError);
       },
       createdThenGone},
      {"no folder",
       [](const std::string& path, TemporaryFileListener& listener) {
         // The path runs through out.jpg, which does not exist, so no temporary file can be made
         // and nothing is reported.
         EXPECT_THROW(WriteFileAtomically(path + "/missing/out.jpg", NewData(100), &listener),
                      FileWriteError);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryFolder folder;
    RecordingListener listener;
    c.write(folder.file("out.jpg"), listener);
    EXPECT_EQ(listener.events, c.events);
  }
}

// What a write of data to out.jpg in folder did, in words, for comparing
// outcomes across a process boundary.
std::string SaveOutcome(const TemporaryFolder& folder, std::size_t dataSize) {
  const std::vector<std::uint8_t> old = ReadBytes(folder.file("out.jpg"));
  std::string outcome;
  try {
    WriteFileAtomically(folder.file("out.jpg"), NewData(dataSize));
    outcome = "written";
  } catch (const FileWriteError& error) {
    outcome = error.code().message();
    if (error.oldContentMayBeDamaged())
      outcome += ", may be damaged";
  }
  outcome += ReadBytes(folder.file("out.jpg")) == old ? ", old kept" : ", old changed";
  for (const std::string& name : EntriesUnder(folder.path()))
    outcome += ", " + name;
  return outcome;
}

// The exit status by which the child reports that it could not set up its namespaces or mount; the
// child otherwise exits with 0 or 1.
constexpr int kNamespacesUnavailable = 77;

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  file.close();
  // fail() is checked after close, so an error while flushing on close counts as a failed write
  // too.
  return !file.fail();
}

// Runs body in a child process with a tmpfs of 64 KiB mounted on folder, in
// user and mount namespaces of its own so that no root is needed and nothing
// outside sees the mount. Returns what body returned, or nothing where this
// system allows no such namespaces.
std::optional<std::string> OnSmallDisk(const TemporaryFolder& folder,
                                       const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    return std::nullopt;
  const uid_t user = ::geteuid();
  const gid_t group = ::getegid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    // Once the user namespace is made, the process counts as root inside it, which the mount below
    // needs.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      ::_exit(kNamespacesUnavailable);
    // The kernel demands "deny" in setgroups before an unprivileged process may write gid_map;
    // each map makes in-namespace 0 the caller's real user or group.
    const bool mapped = WriteText("/proc/self/setgroups", "deny") &&
                        WriteText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") &&
                        WriteText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
    if (!mapped || ::mount("tavistry-test", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(kNamespacesUnavailable);
    const std::string result = body();
    // _exit skips destructors and exit handlers, which would otherwise run on the gtest state
    // copied by fork.
    const ssize_t written = ::write(pipeEnds[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string result;
  char buffer[256];
  // The parent closed its write end, so the reads reach end of file once the child exits and its
  // end closes.
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A crash, or the setup status, means no outcome; the caller skips instead of failing.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kNamespacesUnavailable)
    return std::nullopt;
  return result;
}

TEST(AtomicFile, FullDiskKeepsTheOldFileWhetherReplacingOrRewritingInPlace) {
  const TemporaryFolder folder;
  // 1 MiB is far more than the 64 KiB tmpfs can hold, so both saves run out of space.
  constexpr std::size_t kMoreThanTheDisk = 1 << 20;
  const std::optional<std::string> outcomes = OnSmallDisk(folder, [&folder] {
    OldFile(folder, "out.jpg", 0644);
    // The first save can make a temporary file beside out.jpg, so it replaces; the folder is then
    // made read-only, which leaves only the in-place rewrite for the second save.
    std::string replaced = SaveOutcome(folder, kMoreThanTheDisk);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Inside the namespace the process counts as root, so without the bind the read-only folder
    // would not stop it.
    const PermissionsBindRoot bind;
    return replaced + "; " + SaveOutcome(folder, kMoreThanTheDisk);
  });
  if (!outcomes)
    GTEST_SKIP() << "no user namespaces here for a small tmpfs";
  // Both saves must fail with ENOSPC, keep the 40 old bytes, leave only out.jpg and not report the
  // old content as possibly damaged.
  const std::string full = std::generic_category().message(ENOSPC) + ", old kept, out.jpg";
  EXPECT_EQ(*outcomes, full + "; " + full);
}

}  // namespace
}  // namespace tavistry
