// The two ways to take a name without replacing what may have it: the rename
// flag where the file system has it, a hard link where it does not.
#include "files/RenameWithoutReplacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace tavistry {
namespace {

// How a file system without RENAME_NOREPLACE refuses the flag: EINVAL from the
// file system, ENOSYS from a kernel older than the call.
bool RenameFlagUnsupported(int error) {
  return error == EINVAL || error == ENOSYS;
}

}  // namespace

int RenameWithoutReplacing(const std::filesystem::path& from,
                           const std::filesystem::path& to) noexcept {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  const int error = errno;
  return RenameFlagUnsupported(error) ? LinkWithoutReplacing(from, to) : error;
}

int LinkWithoutReplacing(const std::filesystem::path& from,
                         const std::filesystem::path& to) noexcept {
  if (::link(from.c_str(), to.c_str()) != 0)
    return errno;
  // The data is under its final name now; the old name is only a second link
  // to it, so failing to remove it takes nothing back.
  (void)::unlink(from.c_str());
  return 0;
}

}  // namespace tavistry
