// Temporary names: "." + the target's name + "." + random letters + ".tmp", the
// target's name cut short (at a character boundary) where the whole would pass
// the folder's name limit.
#include "files/TemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string>
#include <system_error>

namespace tavistry {
namespace {

// Enough fresh names to get past any leftovers of earlier crashed runs.
constexpr int kNameAttempts = 64;
constexpr char kRandomLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// 62^8 names: a clash with a leftover is improbable, and retried anyway.
constexpr std::size_t kRandomLength = 8;
constexpr std::string_view kSuffix = ".tmp";
// "." before the name, "." before the random letters.
constexpr std::size_t kFixedLength = 2 + kRandomLength + kSuffix.size();

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// The longest name a file in folder may have; NAME_MAX where the folder does not say.
std::size_t NameLimitOf(const std::filesystem::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// The first bytes of name, at most limit of them, never ending inside a UTF-8
// character (a UTF-8 continuation byte has the form 10xxxxxx).
std::string LeadingBytes(const std::string& name, std::size_t limit) {
  if (name.size() <= limit)
    return name;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;
  return name.substr(0, end);
}

std::string RandomLetters(std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kRandomLetters - 2);
  std::string letters(kRandomLength, ' ');
  for (char& letter : letters)
    letter = kRandomLetters[pick(random)];
  return letters;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target, mode_t mode,
                             TemporaryFileListener* listener)
    : listener_(listener) {
  const std::filesystem::path folder = FolderOf(target);
  const std::size_t limit = NameLimitOf(folder);
  const std::string stem =
      LeadingBytes(target.filename().string(), limit > kFixedLength ? limit - kFixedLength : 0);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name_ = folder / ("." + stem + "." + RandomLetters(random) + std::string(kSuffix));
    const int descriptor = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) {
      created(FileDescriptor(descriptor));
      return;
    }
    if (errno != EEXIST)
      throw std::system_error(errno, std::generic_category());
  }
  throw std::system_error(EEXIST, std::generic_category());
}

void TemporaryFile::removeFile() noexcept {
  ::unlink(name_.c_str());
}

int TemporaryFile::renameOver(const std::filesystem::path& target) noexcept {
  if (::rename(name_.c_str(), target.c_str()) != 0)
    return errno;
  renamed();
  return 0;
}

}  // namespace tavistry
