// Reading a picture file with pread: no file position is shared, so several
// decodes may read one source at once, and a read never goes past the size the
// file had when it was opened.
#include "imaging/io/FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "imaging/io/FileSourceFaults.h"

namespace tavistry {
namespace {

class FileSource final : public ByteSource {
 public:
  FileSource(std::string path, int fd, std::uint64_t size, std::size_t pieceBytes) noexcept
      : ByteSource(pieceBytes), path_(std::move(path)), fd_(fd), size_(size) {}
  ~FileSource() override { ::close(fd_); }

  std::uint64_t size() const noexcept override { return size_; }

  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const override {
    if (offset >= size_)
      return 0;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size_ - offset));
    std::size_t done = 0;
    while (done < wanted) {
      const ssize_t got =
          ::pread(fd_, buffer.data() + done, wanted - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0)
        ThrowCannotOpen(path_, errno);
      if (got == 0)
        ThrowFileShrunk(path_, offset + done, size_);
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

 private:
  std::string path_;
  int fd_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, std::size_t pieceBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    ThrowCannotOpen(path, errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int why = errno;
    ::close(fd);
    ThrowCannotOpen(path, why);
  }
  if (!S_ISREG(status.st_mode)) {
    // A directory says why; a device, a pipe or a socket has no system error
    // of its own.
    ::close(fd);
    ThrowCannotOpen(path, S_ISDIR(status.st_mode) ? EISDIR : 0);
  }
  return std::make_unique<FileSource>(path, fd, static_cast<std::uint64_t>(status.st_size),
                                      pieceBytes);
}

}  // namespace tavistry
