// The temporary file behind WriteFileAtomically: created exclusively next to
// the target, written in full, synced, renamed; removed again on every failure.
#include "sheet/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace tavistry {
namespace {

// Enough fresh names to get past any leftovers of earlier crashed runs.
constexpr int kNameAttempts = 64;
constexpr mode_t kNewFileMode = 0666;  // the umask takes away what the user wants kept

[[noreturn]] void ThrowSystemError(int error, const std::string& path) {
  throw std::system_error(error, std::generic_category(), path);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An open temporary file that is removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = folder + "/." + BaseNameOf(target) + ".";
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      name_ = prefix + std::to_string(random() % 1000000000) + ".tmp";
      descriptor_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
      if (descriptor_ >= 0)
        return;
      if (errno != EEXIST)
        ThrowSystemError(errno, target);
    }
    ThrowSystemError(EEXIST, target);
  }

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  ~TemporaryFile() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
    if (!renamed_)
      ::unlink(name_.c_str());
  }

  // Returns 0 or the errno of the first failure.
  int writeAll(std::span<const std::uint8_t> data) noexcept {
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

  // Flushes and closes; a failure here (a full disk on a network file system,
  // for example) still means the data did not arrive.
  int syncAndClose() noexcept {
    int error = ::fsync(descriptor_) == 0 ? 0 : errno;
    if (::close(descriptor_) != 0 && error == 0)
      error = errno;
    descriptor_ = -1;
    return error;
  }

  int renameTo(const std::string& target) noexcept {
    if (::rename(name_.c_str(), target.c_str()) != 0)
      return errno;
    renamed_ = true;
    return 0;
  }

 private:
  std::string name_;
  int descriptor_ = -1;
  bool renamed_ = false;
};

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) does not undo a write that has already succeeded.
void SyncFolder(const std::string& folder) noexcept {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0)
    return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> data) {
  TemporaryFile file(path);
  int error = file.writeAll(data);
  if (error == 0)
    error = file.syncAndClose();
  if (error == 0)
    error = file.renameTo(path);
  if (error != 0)
    ThrowSystemError(error, path);
  SyncFolder(FolderOf(path));
}

}  // namespace tavistry
