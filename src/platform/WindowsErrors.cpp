// The Windows errors file operations meet, each with the errno a POSIX system
// gives for the same cause.
#include "platform/WindowsErrors.h"

#include <windows.h>

#include <cerrno>

namespace tavistry {

int ErrnoFromWindowsError(std::uint32_t windowsError) noexcept {
  // Several Windows codes share one errno where a POSIX system gives one cause: a file held by
  // another process (sharing or lock violation) reads as Permission denied.
  switch (windowsError) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    // A write-protected medium reads as a read-only file system.
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BROKEN_PIPE:
    // A pipe being closed counts as broken, as writing to a closed pipe does on POSIX.
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOSYS;
    // Any code not listed falls back to EIO, a generic input/output error.
    default:
      return EIO;
  }
}

// Must run straight after the failing call, before any other call that may reset the thread's last
// error.
int LastErrorAsErrno() noexcept {
  return ErrnoFromWindowsError(::GetLastError());
}

}  // namespace tavistry
