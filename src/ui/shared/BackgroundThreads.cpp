// One count for the process: the desktop program's threads are few, and the
// only question asked of them is whether any still runs.
#include "ui/shared/BackgroundThreads.h"

#include <atomic>
#include <thread>

namespace tavistry {
namespace {

std::atomic<std::size_t>& Running() {
  static std::atomic<std::size_t> running{0};
  return running;
}

}  // namespace

void StartBackgroundThread(std::function<void()> work) {
  ++Running();
  try {
    std::thread([work = std::move(work)] {
      try {
        work();
      } catch (...) {
        // Nothing may leave a thread.
      }
      --Running();
    }).detach();
  } catch (...) {
    --Running();
    throw;
  }
}

std::size_t BackgroundThreadsRunning() noexcept {
  return Running().load();
}

}  // namespace tavistry
