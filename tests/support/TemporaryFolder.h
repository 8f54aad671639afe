// A temporary folder for tests that need real files, removed with everything
// in it when the test ends, and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavistry::test {

class TemporaryFolder {
 public:
  // Creates a new, empty folder under the system's temporary folder.
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder's own path.
  std::string path() const { return root_.string(); }
  // The full path of name inside the folder (the file need not exist).
  std::string file(const std::string& name) const;
  // Writes bytes to name inside the folder and returns the full path.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // The names of the folder's entries, in no particular order.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path root_;
};

// Writes bytes to path, replacing the file; throws std::runtime_error on failure.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole file at path; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace tavistry::test
