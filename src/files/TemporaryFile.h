// A new, exclusively created file beside a target, under a hidden name that
// fits the folder's limit on name length however long the target's name is.
// It is removed again unless it was given the target's name.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "files/FileDescriptor.h"
#include "files/RenameWithoutReplacing.h"
#include "files/TemporaryFileListener.h"

namespace tavistry {

class TemporaryFile {
 public:
  // Creates the file in target's folder with mode (less the umask), open for
  // writing, and tells listener (when there is one) its name, and later when
  // it is gone. Throws std::system_error with the system's reason when no file
  // can be created there.
  TemporaryFile(const std::filesystem::path& target, mode_t mode,
                TemporaryFileListener* listener = nullptr);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  FileDescriptor& file() noexcept { return file_; }

  // Renames the file over target, replacing whatever file has that name.
  // Returns 0, or the errno of the failure (the file then stays temporary).
  int renameOver(const std::filesystem::path& target) noexcept;

  // Gives the file the name target through step, which leaves anything
  // already named target alone. Returns 0, or the errno of the failure (EEXIST
  // when the name is taken; the file then stays temporary).
  int renameWithoutReplacing(const std::filesystem::path& target, NoReplaceStep step);

 private:
  // What both systems' constructors do once the file exists.
  void created(FileDescriptor file);
  // Removes the file by its name (unlink, or DeleteFileW).
  void removeFile() noexcept;
  void renamed() noexcept;

  std::filesystem::path name_;
  FileDescriptor file_;
  TemporaryFileListener* listener_;
  bool renamed_ = false;
};

}  // namespace tavistry
