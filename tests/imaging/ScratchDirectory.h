// A temporary directory for tests that need real files, removed with its
// contents when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavistry::fixtures {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Writes bytes to name inside the directory and returns the full path.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::string path(const std::string& name) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tavistry::fixtures
