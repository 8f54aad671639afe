// The owned descriptor's write loop and its checked flush and close.
#include "files/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace tavistry {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (isOpen())
      ::close(descriptor_);
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (isOpen())
    ::close(descriptor_);
}

int FileDescriptor::writeAll(std::span<const std::uint8_t> data) noexcept {
  while (!data.empty()) {
    const ssize_t written = ::write(descriptor_, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    data = data.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

int FileDescriptor::syncAndClose() noexcept {
  int error = ::fsync(descriptor_) == 0 ? 0 : errno;
  if (::close(descriptor_) != 0 && error == 0)
    error = errno;
  descriptor_ = -1;
  return error;
}

}  // namespace tavistry
