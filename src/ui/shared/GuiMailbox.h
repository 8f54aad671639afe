// Where a background thread hands its outcome to an object of the GUI thread
// for as long as that object wants it: the object closes the mailbox when it
// goes, and what is posted after that is dropped, so a thread that ends late
// never reaches a deleted object and nobody has to wait for it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

namespace tavistry {

class GuiMailbox {
 public:
  // A mailbox delivering to receiver, shared by the receiver and its threads.
  static std::shared_ptr<GuiMailbox> For(QObject* receiver);

  explicit GuiMailbox(QObject* receiver) : receiver_(receiver) {}

  // Drops every later post; called by the receiver before it goes.
  void close() noexcept;

  // Runs call on the receiver's thread, from its event loop, unless the
  // mailbox is closed first (a call posted before is discarded by Qt with the
  // receiver). Returns whether it was posted. Safe from any thread.
  bool post(std::function<void()> call);

 private:
  std::mutex mutex_;
  QObject* receiver_;  // null once closed
};

}  // namespace tavistry
