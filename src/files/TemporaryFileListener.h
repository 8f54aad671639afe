// A seam through which whoever writes a file learns where its temporary file
// is for as long as that file exists, so that a front end can remove it should
// the process be ended (by a signal) before the file is renamed or removed.
#pragma once

#include <filesystem>

namespace tavistry {

class TemporaryFileListener {
 public:
  virtual ~TemporaryFileListener() = default;

  // Called right after the temporary file was created under name (a path
  // relative to the working folder when the target's was).
  virtual void temporaryFileCreated(const std::filesystem::path& name) noexcept = 0;

  // Called once the temporary file is gone from that name: renamed into place
  // or removed.
  virtual void temporaryFileGone() noexcept = 0;
};

}  // namespace tavistry
