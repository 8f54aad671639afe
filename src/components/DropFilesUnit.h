// TDropFiles: a non-visual component that makes one widget accept files
// dragged from the desktop, as copies only, and reports their local paths
// through OnDrop. It works through an event filter on the target; every other
// event passes on.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QDropEvent;
class QWidget;

namespace tavistry {

class TDropFiles : public QObject {
  Q_OBJECT

 public:
  // The drop event: the reporting component and its own names list. The list
  // is not copied; it holds until the component's next drop.
  using TDropMessage = std::function<void(QObject* sender, const QStringList& files)>;

  // Told that a drag the component would take is over the target (true), and
  // that it has left or been dropped (false), so the target can show it.
  using TDragOverMessage = std::function<void(QObject* sender, bool over)>;

  explicit TDropFiles(QObject* owner = nullptr);
  ~TDropFiles() override;

  // The widget whose drops are reported, or null. Setting a new target hands
  // the previous one back as it was (its own drop acceptance and no filter).
  QWidget* TargetControl() const noexcept { return target_; }
  void setTargetControl(QWidget* target);

  const TDropMessage& OnDrop() const noexcept { return onDrop_; }
  void setOnDrop(TDropMessage handler) { onDrop_ = std::move(handler); }

  const TDragOverMessage& OnDragOver() const noexcept { return onDragOver_; }
  void setOnDragOver(TDragOverMessage handler) { onDragOver_ = std::move(handler); }

  // The local paths of the most recent drop, in the order the drag listed them.
  const QStringList& names() const noexcept { return names_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void releaseTarget();
  void forgetDestroyedTarget();
  void handleDrop(QDropEvent& event);
  void tellDragOver(bool over);

  TDropMessage onDrop_;
  TDragOverMessage onDragOver_;
  bool dragOver_ = false;
  QWidget* target_ = nullptr;
  bool targetAcceptedDrops_ = false;  // the target's own setting, given back on release
  QMetaObject::Connection targetDestroyed_;
  QStringList names_;
};

}  // namespace tavistry
