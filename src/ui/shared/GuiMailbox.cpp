// Posting under the lock keeps the receiver from going while Qt queues the
// call; Qt then discards queued calls of a receiver deleted before they run.
#include "ui/shared/GuiMailbox.h"

#include <QMetaObject>

namespace tavistry {

std::shared_ptr<GuiMailbox> GuiMailbox::For(QObject* receiver) {
  return std::make_shared<GuiMailbox>(receiver);
}

void GuiMailbox::close() noexcept {
  const std::lock_guard lock(mutex_);
  receiver_ = nullptr;
}

bool GuiMailbox::post(std::function<void()> call) {
  const std::lock_guard lock(mutex_);
  if (receiver_ == nullptr)
    return false;
  return QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
}

}  // namespace tavistry
