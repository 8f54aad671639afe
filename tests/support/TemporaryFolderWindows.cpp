// Temporary test folders on Windows: a fresh folder with a random name under
// the user's temporary folder, and names kept as UTF-8 (std::filesystem reads
// a plain string in the code page there, so every name goes through u8string).
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "support/TemporaryFolder.h"

namespace tavistry::test {
namespace {

// u8string yields UTF-8 code units, and copying them byte for byte into a std::string keeps that
// encoding. A plain string() would convert to the code page instead.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The inverse of Utf8: each byte becomes a char8_t, so the path is built from UTF-8 and not read
// in the code page.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

// Names come from a 64-bit random number. create_directory returns false when the candidate
// already exists, so a clash just tries another name. After 100 clashes the constructor gives up;
// other filesystem errors throw from create_directory itself.
TemporaryFolder::TemporaryFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("tavistry-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      root_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

TemporaryFolder::~TemporaryFolder() {
  // Errors are swallowed so the destructor never throws; a folder that cannot be removed stays.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const {
  // name goes through PathOf and the result through Utf8, so names outside the code page survive
  // both ways.
  return Utf8(root_ / PathOf(name));
}

std::string TemporaryFolder::write(const std::string& name,
                                   const std::vector<std::uint8_t>& bytes) const {
  const std::string path = file(name);
  WriteBytes(path, bytes);
  return path;
}

std::vector<std::string> TemporaryFolder::names() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(root_))
    found.push_back(Utf8(entry.path().filename()));
  return found;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Opening through PathOf means a UTF-8 path returned by file() or write() names the same file on
  // disk.
  std::ofstream out(PathOf(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tavistry::test
