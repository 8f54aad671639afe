// Windows' C runtime gives every file the inode 0, so identity comes from the
// file itself: GetFileInformationByHandle's volume serial number and file
// index, on a handle opened for no access (links and junctions followed).
#include <windows.h>

#include "cli/output/FileIdentity.h"
#include "platform/WideText.h"

namespace tavistry {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  ::CloseHandle(handle);
  if (!known)
    return std::nullopt;
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

bool NameIsTaken(const std::string& path) {
  return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tavistry
