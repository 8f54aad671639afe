// The owned descriptor on Windows: a C runtime descriptor over a file handle,
// flushed to disk with FlushFileBuffers (Windows' fsync).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "files/FileDescriptor.h"
#include "files/WriteAll.h"
#include "platform/WideText.h"
#include "platform/WindowsErrors.h"

namespace tavistry {

// By its UTF-16 name: the narrow open would read the UTF-8 bytes in the
// system's code page.
FileDescriptor OpenToRead(const std::string& path) {
  return FileDescriptor(::_wopen(WideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (isOpen())
      ::_close(descriptor_);
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (isOpen())
    ::_close(descriptor_);
}

int FileDescriptor::writeAll(std::span<const std::uint8_t> data) noexcept {
  return WriteAll(descriptor_, data);
}

int FileDescriptor::syncAndClose() noexcept {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_));
  int error = ::FlushFileBuffers(handle) ? 0 : LastErrorAsErrno();
  if (::_close(descriptor_) != 0 && error == 0)
    error = errno;
  descriptor_ = -1;
  return error;
}

}  // namespace tavistry
