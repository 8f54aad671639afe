// The steps behind WriteFileAtomically: find the file that the name finally
// means, check that it may be written, write a temporary file that takes over
// its owner and mode, rename it into place; or rewrite the file in place when
// the folder refuses new files.
#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "files/FileDescriptor.h"
#include "files/FileWriteError.h"
#include "files/SymbolicLinks.h"
#include "files/TemporaryFile.h"

namespace tavistry {
namespace {

// A new file is as open as the umask allows; a temporary file that will
// replace an existing one starts private and is then given the old mode, so
// the data is never readable by more people than the old file allowed.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPrivateMode = 0600;
// Permission bits with set-user-ID, set-group-ID and sticky.
constexpr mode_t kModeBits = 07777;

struct ExistingFile {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// The name as given, for the error, and the file it finally means.
struct Target {
  const std::string& asGiven;
  std::filesystem::path file;
};

[[noreturn]] void Fail(const Target& target, int error,
                       FileWriteFailure failure = FileWriteFailure::SystemError,
                       bool oldContentMayBeDamaged = false) {
  throw FileWriteError(failure, std::error_code(error, std::generic_category()), target.asGiven,
                       oldContentMayBeDamaged);
}

// Errors by which a folder refuses to take a new file or a rename, while the
// file in it may still be written: no write permission on the folder, or a
// sticky folder protecting another user's file.
bool FolderRefuses(int error) {
  return error == EACCES || error == EPERM;
}

// The regular file already at the target, if any. Throws for anything else in
// its place and for a file that the user may not write.
std::optional<ExistingFile> InspectTarget(const Target& target) {
  struct stat status {};
  if (::lstat(target.file.c_str(), &status) != 0) {
    if (errno == ENOENT)
      return std::nullopt;
    Fail(target, errno);
  }
  if (S_ISDIR(status.st_mode))
    Fail(target, EISDIR);
  if (!S_ISREG(status.st_mode))
    Fail(target, EINVAL, FileWriteFailure::NotRegularFile);
  // The kernel's own verdict for this user, with ACLs, capabilities and
  // read-only mounts taken into account.
  if (::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    Fail(target, error,
         FolderRefuses(error) ? FileWriteFailure::ReadOnlyFile : FileWriteFailure::SystemError);
  }
  return ExistingFile{status.st_mode & kModeBits, status.st_uid, status.st_gid};
}

// Gives the new file the old file's owner and group where the user may, then
// its mode (after the owner, since a change of owner clears set-user-ID). An
// owner or group that cannot be carried over stays the user's own; a mode that
// cannot be set stays kPrivateMode, which is always safe.
void TakeOverOwnerAndMode(const FileDescriptor& file, const ExistingFile& old) noexcept {
  if (::fchown(file.get(), old.owner, old.group) != 0)
    (void)::fchown(file.get(), static_cast<uid_t>(-1), old.group);
  (void)::fchmod(file.get(), old.mode);
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) does not undo a write that has already succeeded.
void SyncFolder(const std::filesystem::path& folder) noexcept {
  const int descriptor =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0)
    return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Puts data into the temporary file and makes it durable. Returns 0, or the
// errno of the first failure.
int WriteAndClose(TemporaryFile& temporary, std::span<const std::uint8_t> data) {
  const int error = temporary.file().writeAll(data);
  return error != 0 ? error : temporary.file().syncAndClose();
}

// Writes through a temporary file renamed over the target. Returns false,
// having changed nothing, when the folder refuses the temporary file or the
// rename while a writable file exists, so that it can be rewritten in place.
bool ReplaceThroughTemporaryFile(const Target& target, const std::optional<ExistingFile>& existing,
                                 std::span<const std::uint8_t> data,
                                 TemporaryFileListener* listener) {
  std::optional<TemporaryFile> temporary;
  try {
    temporary.emplace(target.file, existing ? kPrivateMode : kNewFileMode, listener);
  } catch (const std::system_error& error) {
    if (existing && FolderRefuses(error.code().value()))
      return false;
    Fail(target, error.code().value());
  }
  if (existing)
    TakeOverOwnerAndMode(temporary->file(), *existing);
  int error = WriteAndClose(*temporary, data);
  if (error == 0)
    error = temporary->renameOver(target.file);
  if (error != 0) {
    if (existing && FolderRefuses(error))
      return false;
    Fail(target, error);
  }
  SyncFolder(target.file.parent_path());
  return true;
}

// Some file systems cannot reserve space ahead; writing then finds out.
bool CannotReserve(int error) {
  return error == EOPNOTSUPP || error == ENOSYS;
}

// Rewrites the existing file itself. Space for the data is reserved first,
// without changing the file's visible size, so that a full disk is found
// before the old content is touched; any failure after that may have damaged it.
void RewriteInPlace(const Target& target, std::span<const std::uint8_t> data) {
  FileDescriptor file(::open(target.file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen())
    Fail(target, errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0)
    Fail(target, errno);
  if (!S_ISREG(status.st_mode))
    Fail(target, EINVAL, FileWriteFailure::NotRegularFile);
  const auto size = static_cast<off_t>(data.size());
  if (size > 0 && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      !CannotReserve(errno)) {
    Fail(target, errno);
  }

  int error = file.writeAll(data);
  if (error == 0 && ::ftruncate(file.get(), size) != 0)
    error = errno;
  if (error == 0)
    error = file.syncAndClose();
  if (error != 0)
    Fail(target, error, FileWriteFailure::SystemError, /*oldContentMayBeDamaged=*/true);
}

// A temporary file for target, created with mode; a folder that takes no new
// file fails the write.
TemporaryFile NewTemporaryFile(const Target& target, mode_t mode, TemporaryFileListener* listener) {
  try {
    return TemporaryFile(target.file, mode, listener);
  } catch (const std::system_error& error) {
    Fail(target, error.code().value());
  }
}

std::filesystem::path FinalFile(const std::string& path) {
  try {
    return FollowSymbolicLinks(path);
  } catch (const std::system_error& error) {
    throw FileWriteError(FileWriteFailure::SystemError, error.code(), path, false);
  }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> data,
                         TemporaryFileListener* listener) {
  const Target target{path, FinalFile(path)};
  const std::optional<ExistingFile> existing = InspectTarget(target);
  if (!ReplaceThroughTemporaryFile(target, existing, data, listener))
    RewriteInPlace(target, data);
}

bool WriteNewFileAtomically(const std::string& path, std::span<const std::uint8_t> data,
                            NoReplaceStep naming, TemporaryFileListener* listener) {
  // No link is followed: a link under the name, even a dangling one, means
  // the name is taken.
  const Target target{path, path};
  TemporaryFile temporary = NewTemporaryFile(target, kNewFileMode, listener);
  int error = WriteAndClose(temporary, data);
  if (error == 0)
    error = temporary.renameWithoutReplacing(target.file, naming);
  if (error == EEXIST)
    return false;
  if (error != 0)
    Fail(target, error);
  SyncFolder(target.file.parent_path());
  return true;
}

}  // namespace tavistry
