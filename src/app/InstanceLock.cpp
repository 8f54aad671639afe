// The lock is a file beside the instance socket. QLockFile writes the holder's
// process id into it, so a lock left by a crashed instance is seen to be stale
// and taken over; a live holder keeps it however long it runs.
#include "app/InstanceLock.h"

#include <QLockFile>

namespace tavistry {

struct InstanceLock::Holder {
  explicit Holder(const QString& path) : file(path) { file.setStaleLockTime(0); }
  QLockFile file;
};

InstanceLock::InstanceLock(const QString& key, const QString& directory)
    : holder_(std::make_unique<Holder>(directory + QLatin1Char('/') + key +
                                       QStringLiteral(".lock"))) {}

InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::tryTake(int waitMs) {
  // QLockFile refuses a second lock even to its own holder.
  if (holder_->file.isLocked() || holder_->file.tryLock(waitMs))
    return Outcome::Taken;
  return holder_->file.error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere
                                                             : Outcome::Unusable;
}

}  // namespace tavistry
