// Reading a picture file on Windows: ReadFile at an explicit offset (an
// OVERLAPPED position on a synchronous handle), the counterpart of pread, so
// that several decodes may read one source at once; a read never goes past
// the size the file had when it was opened. The file is opened by its UTF-16
// name and shared for reading, writing and deletion, as a POSIX descriptor
// would let others go on.
#include <windows.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "imaging/io/FileSource.h"
#include "imaging/io/FileSourceFaults.h"
#include "platform/WideText.h"
#include "platform/WindowsErrors.h"

namespace tavistry {
namespace {

// ReadFile takes at most a DWORD of bytes at a time.
constexpr std::size_t kLargestRead = 1u << 30;

class FileSource final : public ByteSource {
 public:
  FileSource(std::string path, HANDLE file, std::uint64_t size, std::size_t pieceBytes) noexcept
      : ByteSource(pieceBytes), path_(std::move(path)), file_(file), size_(size) {}
  ~FileSource() override { ::CloseHandle(file_); }

  std::uint64_t size() const noexcept override { return size_; }

  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const override {
    if (offset >= size_)
      return 0;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size_ - offset));
    std::size_t done = 0;
    while (done < wanted) {
      const std::uint64_t at = offset + done;
      OVERLAPPED position{};
      position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
      position.OffsetHigh = static_cast<DWORD>(at >> 32);
      const DWORD asked = static_cast<DWORD>(std::min(wanted - done, kLargestRead));
      DWORD got = 0;
      if (!::ReadFile(file_, buffer.data() + done, asked, &got, &position)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
          ThrowFileShrunk(path_, at, size_);
        ThrowCannotOpen(path_, LastErrorAsErrno());
      }
      if (got == 0)
        ThrowFileShrunk(path_, at, size_);
      done += got;
    }
    return done;
  }

 private:
  std::string path_;
  HANDLE file_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, std::size_t pieceBytes) {
  const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A folder cannot be opened as a file at all; say why as POSIX does.
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      ThrowCannotOpen(path, EISDIR);
    ThrowCannotOpen(path, ErrnoFromWindowsError(error));
  }
  // A device (NUL, CON, COM1) or a pipe has no system error of its own.
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
    ::CloseHandle(file);
    ThrowCannotOpen(path, 0);
  }
  return std::make_unique<FileSource>(path, file, static_cast<std::uint64_t>(size.QuadPart),
                                      pieceBytes);
}

}  // namespace tavistry
