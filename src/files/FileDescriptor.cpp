// The owned descriptor: closed when it goes, a whole buffer written through
// WriteAll, and the checked flush and close.
#include "files/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/WriteAll.h"

namespace tavistry {

FileDescriptor OpenToRead(const std::string& path) {
  return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
}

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
  return WriteAll(descriptor_, data);
}

int FileDescriptor::syncAndClose() noexcept {
  int error = ::fsync(descriptor_) == 0 ? 0 : errno;
  if (::close(descriptor_) != 0 && error == 0)
    error = errno;
  descriptor_ = -1;
  return error;
}

}  // namespace tavistry
