// What a temporary file does after it exists, the same on every system: it
// tells its listener when it appears and when it is gone, whether by a rename
// or by being removed with the object.
#include "files/TemporaryFile.h"

#include <utility>

namespace tavistry {

void TemporaryFile::created(FileDescriptor file) {
  file_ = std::move(file);
  if (listener_ != nullptr)
    listener_->temporaryFileCreated(name_);
}

TemporaryFile::~TemporaryFile() {
  if (renamed_)
    return;
  removeFile();
  if (listener_ != nullptr)
    listener_->temporaryFileGone();
}

void TemporaryFile::renamed() noexcept {
  renamed_ = true;
  if (listener_ != nullptr)
    listener_->temporaryFileGone();
}

int TemporaryFile::renameWithoutReplacing(const std::filesystem::path& target, NoReplaceStep step) {
  const int error = step(name_, target);
  if (error == 0)
    renamed();
  return error;
}

}  // namespace tavistry
