// Temporary test directories under the system's temporary folder.
#include "ScratchDirectory.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace tavistry::fixtures {

// mkdtemp overwrites the trailing XXXXXX in place with a unique suffix and creates the directory,
// so the pattern then holds the real path. On failure it throws before root_ is set.
ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavistry-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

// Errors are discarded because the destructor must not throw. remove_all takes the contents with
// the directory.
ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDirectory::path(const std::string& name) const {
  return (root_ / name).string();
}

std::string ScratchDirectory::write(const std::string& name,
                                    const std::vector<std::uint8_t>& bytes) const {
  const std::string full = path(name);
  // Binary mode keeps bytes unchanged, and an existing file is truncated. A failed open or write
  // leaves the stream bad, which throws with the path.
  std::ofstream out(full, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + full);
  return full;
}

}  // namespace tavistry::fixtures
