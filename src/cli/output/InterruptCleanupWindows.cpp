// The console control handler and the name it removes. Windows calls the
// handler on a thread of its own for Ctrl+C, Ctrl+Break, a closed console, a
// logoff or a shutdown; it deletes the temporary file by the UTF-16 name kept
// in a fixed buffer, published through a lock-free flag, and returns FALSE so
// that the default handler ends the process as the event would have. The
// temporary file is open for deletion (FILE_SHARE_DELETE): deleted while the
// writer still holds it, it is gone when the process ends.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "cli/output/InterruptCleanup.h"

namespace tavistry {
namespace {

// The longest path Windows' wide calls take, with its terminating zero.
constexpr std::size_t kLongestPath = 32768;

wchar_t gName[kLongestPath];
std::atomic<bool> gNameIsSet{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the control handler reads the flag");

BOOL WINAPI RemoveTemporaryFile(DWORD /*event*/) {
  if (gNameIsSet.load())
    ::DeleteFileW(gName);
  return FALSE;
}

}  // namespace

InterruptCleanup& InterruptCleanup::Install() {
  static InterruptCleanup cleanup;
  ::SetConsoleCtrlHandler(RemoveTemporaryFile, TRUE);
  return cleanup;
}

void InterruptCleanup::temporaryFileCreated(const std::filesystem::path& name) noexcept {
  gNameIsSet.store(false);
  const std::wstring& text = name.native();
  if (text.size() >= kLongestPath)
    return;
  std::memcpy(gName, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  gNameIsSet.store(true);
}

void InterruptCleanup::temporaryFileGone() noexcept {
  gNameIsSet.store(false);
}

}  // namespace tavistry
