// Temporary test folders under the system's temporary folder, and file bytes.
#include "support/TemporaryFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavistry::test {

// mkdtemp replaces the trailing XXXXXX in place with characters no other entry uses and creates
// the folder. That is why pattern must be a writable buffer, and why root_ is taken from it
// afterwards.
TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavistry-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

// Errors go into ignored instead of being thrown, so the destructor never throws; a folder that
// cannot be removed is simply left behind.
TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const {
  return (root_ / name).string();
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
    found.push_back(entry.path().filename().string());
  return found;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The state is checked only after the write, so a failed open and a failed write both end in
  // this one exception.
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  // A file that cannot be opened leaves the stream failed; the two iterators then compare equal at
  // once, giving an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tavistry::test
