// Which start of the program is the first: a lock per user that the first
// instance takes and holds for its whole run, and that goes when the process
// ends, however it ends. On Linux a lock file in the user's runtime directory;
// on Windows the named mutex "Tavpix_Orvins_Application".
#pragma once

#include <QString>
#include <memory>

namespace tavistry {

class InstanceLock {
 public:
  enum class Outcome {
    Taken,          // this process holds the lock from now on
    HeldElsewhere,  // another live process holds it
    Unusable,       // the lock cannot be had at all
  };

  // key names the lock; directory is where a lock file goes, where the
  // system keeps the lock in a file.
  InstanceLock(const QString& key, const QString& directory);
  // Lets the lock go if this process holds it.
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Tries to take the lock. While another process holds it, tries again for
  // up to waitMs before answering HeldElsewhere, so that a caller asking in a
  // loop does not spin.
  Outcome tryTake(int waitMs);

 private:
  struct Holder;
  std::unique_ptr<Holder> holder_;
};

}  // namespace tavistry
