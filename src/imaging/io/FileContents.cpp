// Whole-file reads through POSIX calls, so that paths are taken byte for byte
// and a directory or a device is refused before anything is read.
#include "imaging/io/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

// systemError is the system's reason, 0 for a name that is no regular file.
[[noreturn]] void ThrowCannotOpen(const std::string& path, int systemError) {
  throw ImagingError("ファイル " + path + " は開けません", CannotReadFault(systemError));
}

// Why the open file cannot be read as a whole: a directory says so; a device,
// a pipe or a socket has no system error of its own.
int WhyNotRegular(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? EISDIR : 0;
}

// Owns a file descriptor so that every exit path closes it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

// Reads until the end of the file, which may differ from the size that fstat
// reported if the file changes meanwhile. Starting one byte beyond that size
// lets the usual read see the end at once.
bool ReadToEnd(int fd, std::size_t expectedBytes, FileBytes& contents) {
  constexpr std::size_t kMinimumSpare = 64 * 1024;
  contents.resize(expectedBytes + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == contents.size())
      contents.resize(used + std::max(used / 2, kMinimumSpare));
    const ssize_t got = ::read(fd, contents.data() + used, contents.size() - used);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return false;
    if (got == 0)
      break;
    used += static_cast<std::size_t>(got);
  }
  contents.resize(used);
  return true;
}

}  // namespace

FileBytes ReadFileContents(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
    ThrowCannotOpen(path, errno);
  if (!S_ISREG(status.st_mode))
    ThrowCannotOpen(path, WhyNotRegular(status));
  FileBytes contents;
  if (!ReadToEnd(file.get(), static_cast<std::size_t>(status.st_size), contents))
    ThrowCannotOpen(path, errno);
  return contents;
}

FileBytes ReadRemainingContents(int fd, const std::string& name) {
  FileBytes contents;
  if (!ReadToEnd(fd, 0, contents))
    ThrowCannotOpen(name, errno);
  return contents;
}

}  // namespace tavistry
