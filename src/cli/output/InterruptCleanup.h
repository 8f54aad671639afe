// Removing the temporary output file when SIGINT, SIGTERM or SIGHUP ends
// tavistry-sheet (Ctrl-C, timeout, a closed terminal): the old output stays as
// it was, no hidden file is left beside it, and the process still ends by the
// signal, so that its shell sees 128 + the signal's number.
#pragma once

#include "files/TemporaryFileListener.h"

namespace tavistry {

// The one listener of the process: it keeps the temporary file's name where
// the signal handler can read it without allocating or locking.
class InterruptCleanup final : public TemporaryFileListener {
 public:
  // Installs the handler for the three signals, except for a signal that the
  // process was started with ignored (nohup, a background job), which stays
  // ignored. Call once, before any output is written.
  static InterruptCleanup& Install();

  void temporaryFileCreated(const std::filesystem::path& name) noexcept override;
  void temporaryFileGone() noexcept override;

 private:
  InterruptCleanup() = default;
};

}  // namespace tavistry
