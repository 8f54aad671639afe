// Giving a finished file its final name only while nothing has that name, in
// one step that the kernel decides, so that a file which appears under the name
// at any moment before is never replaced.
#pragma once

#include <filesystem>

namespace tavistry {

// A step that moves the file from to the name to, leaving anything already
// named to alone. Returns 0; EEXIST when the name is taken (a file, a folder,
// a symbolic link, dangling or not), and then from is where it was; or the
// errno of another failure.
using NoReplaceStep = int (*)(const std::filesystem::path& from, const std::filesystem::path& to);

// renameat2 with RENAME_NOREPLACE; where the file system does not offer it
// (EINVAL or ENOSYS), LinkWithoutReplacing instead. A NoReplaceStep.
int RenameWithoutReplacing(const std::filesystem::path& from,
                           const std::filesystem::path& to) noexcept;

// The same through a hard link named to, which the kernel refuses for a name
// that is taken, and the removal of the name from. For file systems without
// the rename flag; needs both names in one file system. A NoReplaceStep.
int LinkWithoutReplacing(const std::filesystem::path& from,
                         const std::filesystem::path& to) noexcept;

}  // namespace tavistry
