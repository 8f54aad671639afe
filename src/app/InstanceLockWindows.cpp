// On Windows the lock is the named mutex "Tavpix_Orvins_Application", named
// without a namespace so that each logged-on user's session has its own. Its
// existence is the whole signal: nobody waits on it or owns it. Creating it
// and learning whether it existed is one call, so two starts at the same
// moment cannot both be first. The system removes it with the last handle,
// when the first instance ends, however it ends.
#include "app/InstanceLock.h"

#include <windows.h>

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <string>

namespace tavistry {
namespace {

// How often a start looks again while another process holds the mutex.
constexpr int kRetryMs = 20;

}  // namespace

struct InstanceLock::Holder {
  std::wstring name;
  HANDLE mutex = nullptr;  // set while this process holds the lock
};

InstanceLock::InstanceLock(const QString& key, const QString& /*directory*/)
    : holder_(std::make_unique<Holder>()) {
  holder_->name = key.toStdWString();
}

InstanceLock::~InstanceLock() {
  if (holder_->mutex != nullptr)
    CloseHandle(holder_->mutex);
}

InstanceLock::Outcome InstanceLock::tryTake(int waitMs) {
  if (holder_->mutex != nullptr)
    return Outcome::Taken;
  const QDeadlineTimer deadline(waitMs);
  for (;;) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, holder_->name.c_str());
    if (mutex == nullptr)
      return Outcome::Unusable;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      holder_->mutex = mutex;
      return Outcome::Taken;
    }
    // Only the first instance keeps a handle; ours would keep the mutex
    // alive after it ends.
    CloseHandle(mutex);
    if (deadline.hasExpired())
      return Outcome::HeldElsewhere;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kRetryMs, deadline.remainingTime())));
  }
}

}  // namespace tavistry
