// Taking a name without replacing what has it, on Windows: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, which the file system refuses for a name that is
// taken; or a hard link (CreateHardLinkW), refused likewise.
#include <windows.h>

#include "files/RenameWithoutReplacing.h"
#include "platform/WindowsErrors.h"

namespace tavistry {

int RenameWithoutReplacing(const std::filesystem::path& from,
                           const std::filesystem::path& to) noexcept {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
    return 0;
  return LastErrorAsErrno();
}

int LinkWithoutReplacing(const std::filesystem::path& from,
                         const std::filesystem::path& to) noexcept {
  if (!::CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
    return LastErrorAsErrno();
  // The data is under its final name now; the old name is only a second link
  // to it, so failing to remove it takes nothing back.
  (void)::DeleteFileW(from.c_str());
  return 0;
}

}  // namespace tavistry
