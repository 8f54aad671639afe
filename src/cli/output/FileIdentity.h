// What a name leads to, for the output checks: the identity of the file it
// finally means, however spelled, and whether anything has the name at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavistry {

// A file's identity: its device and inode on POSIX systems, its volume's
// serial number and its file index on Windows.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t file;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path finally names (links followed); none when
// nothing can be found there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Whether anything has the name path: a file, a folder, a link, dangling or not.
bool NameIsTaken(const std::string& path);

}  // namespace tavistry
