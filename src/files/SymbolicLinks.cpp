// Link following for file writing: one hop at a time, with the kernel's own
// limit on the length of a chain.
#include "files/SymbolicLinks.h"

#include <cerrno>
#include <system_error>

namespace tavistry {
namespace {

// Linux gives up after this many links in one lookup (ELOOP); so do we.
constexpr int kMaxLinkHops = 40;

}  // namespace

std::filesystem::path FollowSymbolicLinks(std::filesystem::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
      return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error)
      throw std::system_error(error);
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  throw std::system_error(ELOOP, std::generic_category());
}

}  // namespace tavistry
