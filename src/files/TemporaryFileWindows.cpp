// Temporary files on Windows: "." + the target's name + "." + random letters
// + ".tmp", created with CREATE_NEW (Windows' O_EXCL) by the UTF-16 name, the
// target's name cut short where the whole would pass the 255 UTF-16 units a
// name may have. The file may be deleted while open (FILE_SHARE_DELETE), so
// that a console control handler can remove it at any moment. A replaced file
// is replaced by ReplaceFileW, which gives the new file the old one's
// attributes and security, as the POSIX form passes on owner and mode.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <random>
#include <string>
#include <system_error>

#include "files/TemporaryFile.h"
#include "platform/WindowsErrors.h"

namespace tavistry {
namespace {

// Enough fresh names to get past any leftovers of earlier crashed runs.
constexpr int kNameAttempts = 64;
constexpr wchar_t kRandomLetters[] =
    L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomLength = 8;
constexpr std::wstring_view kSuffix = L".tmp";
// "." before the name, "." before the random letters.
constexpr std::size_t kFixedLength = 2 + kRandomLength + kSuffix.size();
// NTFS, FAT and ReFS all take names of up to 255 UTF-16 units.
constexpr std::size_t kNameLimit = 255;

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
}

// The first units of name, at most limit of them, never ending between the
// two halves of a surrogate pair.
std::wstring LeadingUnits(const std::wstring& name, std::size_t limit) {
  if (name.size() <= limit)
    return name;
  std::size_t end = limit;
  if (end > 0 && name[end] >= 0xDC00 && name[end] <= 0xDFFF)
    --end;
  return name.substr(0, end);
}

std::wstring RandomLetters(std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kRandomLetters) - 2);
  std::wstring letters(kRandomLength, L' ');
  for (wchar_t& letter : letters)
    letter = kRandomLetters[pick(random)];
  return letters;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target, mode_t /*mode*/,
                             TemporaryFileListener* listener)
    : listener_(listener) {
  // A new file's permissions on Windows come from its folder's inherited
  // security, which plays the umask's part; the mode has no counterpart.
  const std::filesystem::path folder = FolderOf(target);
  const std::wstring stem = LeadingUnits(target.filename().wstring(), kNameLimit - kFixedLength);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name_ = folder / (L"." + stem + L"." + RandomLetters(random) + std::wstring(kSuffix));
    const HANDLE handle =
        ::CreateFileW(name_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      const int descriptor =
          ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
      if (descriptor < 0) {
        ::CloseHandle(handle);
        ::DeleteFileW(name_.c_str());
        throw std::system_error(EMFILE, std::generic_category());
      }
      created(FileDescriptor(descriptor));
      return;
    }
    const int error = LastErrorAsErrno();
    if (error != EEXIST)
      throw std::system_error(error, std::generic_category());
  }
  throw std::system_error(EEXIST, std::generic_category());
}

void TemporaryFile::removeFile() noexcept {
  ::DeleteFileW(name_.c_str());
}

int TemporaryFile::renameOver(const std::filesystem::path& target) noexcept {
  const bool replacing = ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  const BOOL moved =
      replacing ? ::ReplaceFileW(target.c_str(), name_.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                 nullptr, nullptr)
                : ::MoveFileExW(name_.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!moved)
    return LastErrorAsErrno();
  renamed();
  return 0;
}

}  // namespace tavistry
