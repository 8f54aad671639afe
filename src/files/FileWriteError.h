// The error of a failed file write. It carries what went wrong as a kind, the
// system's error number and whether the old content may have suffered, so that
// each front end can word it in its own language; what() is only a diagnostic
// (the name and the system's reason).
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace tavistry {

enum class FileWriteFailure {
  SystemError,     // the system refused a step; code() holds its reason
  ReadOnlyFile,    // the file exists but the user may not write it, so it was kept
  NotRegularFile,  // a device, pipe or socket has the name; nothing was written to it
};

class FileWriteError : public std::runtime_error {
 public:
  // path is the name the caller asked to write, as given. code is the system's
  // reason (also set for ReadOnlyFile, where it is the refusal's errno).
  FileWriteError(FileWriteFailure failure, std::error_code code, std::string path,
                 bool oldContentMayBeDamaged);

  FileWriteFailure failure() const noexcept { return failure_; }
  const std::error_code& code() const noexcept { return code_; }
  const std::string& path() const noexcept { return path_; }

  // True only when the existing file was being rewritten in place and the
  // failure came after that began; otherwise any old file is untouched.
  bool oldContentMayBeDamaged() const noexcept { return oldContentMayBeDamaged_; }

 private:
  FileWriteFailure failure_;
  std::error_code code_;
  std::string path_;
  bool oldContentMayBeDamaged_;
};

}  // namespace tavistry
