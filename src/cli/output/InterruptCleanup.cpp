// The signal handler and the name it removes. The handler may only use
// async-signal-safe calls: it unlinks the name kept in a fixed buffer, which
// is published through a lock-free flag, and then lets the signal's default
// action end the process.
#include "cli/output/InterruptCleanup.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace tavistry {
namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file's name, valid while gNameIsSet holds. A name too long
// for the buffer is longer than any the system opens, so none is ever lost.
char gName[PATH_MAX];
std::atomic<bool> gNameIsSet{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flag");

extern "C" void RemoveTemporaryFileAndEnd(int signal) {
  if (gNameIsSet.load())
    ::unlink(gName);
  // The handler was reset to the default action on entry (SA_RESETHAND), and
  // the signal is blocked until the handler returns: raised again now, it ends
  // the process as the signal would have.
  ::raise(signal);
}

bool StartedIgnored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

InterruptCleanup& InterruptCleanup::Install() {
  static InterruptCleanup cleanup;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryFileAndEnd;
  action.sa_flags = SA_RESETHAND;
  // One signal at a time: a second one waits until the first has removed the file.
  sigemptyset(&action.sa_mask);
  for (const int signal : kCleanedSignals)
    sigaddset(&action.sa_mask, signal);
  for (const int signal : kCleanedSignals) {
    if (!StartedIgnored(signal))
      ::sigaction(signal, &action, nullptr);
  }
  return cleanup;
}

void InterruptCleanup::temporaryFileCreated(const std::filesystem::path& name) noexcept {
  gNameIsSet.store(false);
  const std::string& text = name.native();
  if (text.size() >= sizeof gName)
    return;
  std::memcpy(gName, text.c_str(), text.size() + 1);
  gNameIsSet.store(true);
}

void InterruptCleanup::temporaryFileGone() noexcept {
  gNameIsSet.store(false);
}

}  // namespace tavistry
