// The whole-or-nothing save on Windows: the target is inspected through a
// handle opened for no access (a folder, a device such as NUL or CON, a
// read-only file are refused before anything is written), the data goes to a
// temporary file in the target's folder, is flushed to disk, and then takes
// the target's place: ReplaceFileW over an existing file, MoveFileExW with
// MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH for a new one, or, for
// a new file that must replace nothing, MoveFileExW without replacing.
// Names are UTF-8 inside the program and UTF-16 at Windows' calls.
#include <windows.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "files/AtomicFile.h"
#include "files/FileWriteError.h"
#include "files/TemporaryFile.h"
#include "platform/WideText.h"
#include "platform/WindowsErrors.h"

namespace tavistry {
namespace {

// What the POSIX form asks of a new file; Windows takes its folder's security.
constexpr mode_t kNewFileMode = 0666;

// The name as given, for the error, and the file it means.
struct Target {
  const std::string& asGiven;
  std::filesystem::path file;
};

[[noreturn]] void Fail(const Target& target, int error,
                       FileWriteFailure failure = FileWriteFailure::SystemError) {
  throw FileWriteError(failure, std::error_code(error, std::generic_category()), target.asGiven,
                       /*oldContentMayBeDamaged=*/false);
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Whether a regular file is at the target. Throws for anything else in its
// place and for a read-only file, which is kept as it is.
bool InspectTarget(const Target& target) {
  const HANDLE handle = ::CreateFileW(
      target.file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error))
      return false;
    Fail(target, ErrnoFromWindowsError(error));
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const DWORD type = ::GetFileType(handle);
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  ::CloseHandle(handle);
  if (type != FILE_TYPE_DISK)
    Fail(target, EINVAL, FileWriteFailure::NotRegularFile);
  if (!known)
    Fail(target, LastErrorAsErrno());
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    Fail(target, EISDIR);
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
    Fail(target, EACCES, FileWriteFailure::ReadOnlyFile);
  return true;
}

TemporaryFile NewTemporaryFile(const Target& target, TemporaryFileListener* listener) {
  try {
    return TemporaryFile(target.file, kNewFileMode, listener);
  } catch (const std::system_error& error) {
    Fail(target, error.code().value());
  }
}

// Puts data into the temporary file and makes it durable. Returns 0, or the
// errno of the first failure.
int WriteAndClose(TemporaryFile& temporary, std::span<const std::uint8_t> data) {
  const int error = temporary.file().writeAll(data);
  return error != 0 ? error : temporary.file().syncAndClose();
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> data,
                         TemporaryFileListener* listener) {
  const Target target{path, PathFromUtf8(path)};
  InspectTarget(target);
  TemporaryFile temporary = NewTemporaryFile(target, listener);
  int error = WriteAndClose(temporary, data);
  if (error == 0)
    error = temporary.renameOver(target.file);
  if (error != 0)
    Fail(target, error);
}

bool WriteNewFileAtomically(const std::string& path, std::span<const std::uint8_t> data,
                            NoReplaceStep naming, TemporaryFileListener* listener) {
  const Target target{path, PathFromUtf8(path)};
  TemporaryFile temporary = NewTemporaryFile(target, listener);
  int error = WriteAndClose(temporary, data);
  if (error == 0)
    error = temporary.renameWithoutReplacing(target.file, naming);
  if (error == EEXIST)
    return false;
  if (error != 0)
    Fail(target, error);
  return true;
}

}  // namespace tavistry
