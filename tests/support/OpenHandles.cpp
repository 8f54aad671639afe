// The process's open descriptors, as Linux lists them.
#include "support/OpenHandles.h"

#include <filesystem>
#include <iterator>

namespace tavistry::test {

std::size_t OpenHandleCount() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

}  // namespace tavistry::test
