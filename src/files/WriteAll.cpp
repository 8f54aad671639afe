// A write may take fewer bytes than offered (a pipe, a signal, a nearly full
// disk) or be interrupted before taking any; the loop goes on from where the
// last write stopped until the buffer is through or the system refuses.
#include "files/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace tavistry {

int WriteAll(int descriptor, std::span<const std::uint8_t> data) noexcept {
  while (!data.empty()) {
    const ssize_t written = ::write(descriptor, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    data = data.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace tavistry
