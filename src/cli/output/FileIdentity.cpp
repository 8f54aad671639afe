// stat follows symbolic links, so the device and inode pair names the file
// that writing would replace; lstat sees the name itself.
#include "cli/output/FileIdentity.h"

#include <sys/stat.h>

namespace tavistry {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

bool NameIsTaken(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace tavistry
