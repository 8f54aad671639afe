// TDropFiles: accepts drags that carry local files on its target widget and
// reports the dropped paths, whole and in the drag's order. A drop only ever
// reads the names: it is answered as a copy, whatever the source proposed,
// because a source told "moved" may delete the user's file.
#include "components/DropFilesUnit.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tavistry {
namespace {

// A drag the component can take: one that carries local files and lets the
// target copy them.
bool OffersLocalFilesToCopy(const QDropEvent& drag) {
  if (!drag.possibleActions().testFlag(Qt::CopyAction))
    return false;
  const QMimeData* mime = drag.mimeData();
  if (mime == nullptr || !mime->hasUrls())
    return false;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile())
      return true;
  }
  return false;
}

void AcceptAsCopy(QDropEvent& event) {
  event.setDropAction(Qt::CopyAction);
  event.accept();
}

QStringList LocalPaths(const QMimeData* mime) {
  QStringList paths;
  if (mime == nullptr)
    return paths;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile())
      paths.append(url.toLocalFile());
  }
  return paths;
}

}  // namespace

TDropFiles::TDropFiles(QObject* owner) : QObject(owner) {}

TDropFiles::~TDropFiles() {
  releaseTarget();
}

void TDropFiles::setTargetControl(QWidget* target) {
  if (target == target_)
    return;
  releaseTarget();
  if (target == nullptr)
    return;
  target_ = target;
  targetAcceptedDrops_ = target->acceptDrops();
  targetDestroyed_ = connect(target, &QObject::destroyed, this, &TDropFiles::forgetDestroyedTarget);
  target->installEventFilter(this);
  target->setAcceptDrops(true);
}

void TDropFiles::releaseTarget() {
  if (target_ == nullptr)
    return;
  disconnect(targetDestroyed_);
  target_->removeEventFilter(this);
  target_->setAcceptDrops(targetAcceptedDrops_);
  target_ = nullptr;
}

// The target is being destroyed: only its QObject part is left, so nothing
// of it may be touched any more.
void TDropFiles::forgetDestroyedTarget() {
  disconnect(targetDestroyed_);
  target_ = nullptr;
}

bool TDropFiles::eventFilter(QObject* watched, QEvent* event) {
  if (watched != target_)
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const bool takes = OffersLocalFilesToCopy(*drag);
      if (takes) {
        AcceptAsCopy(*drag);
      } else {
        drag->ignore();
      }
      tellDragOver(takes);
      return true;
    }
    case QEvent::DragLeave:
      tellDragOver(false);
      return QObject::eventFilter(watched, event);
    case QEvent::Drop:
      tellDragOver(false);
      handleDrop(*static_cast<QDropEvent*>(event));
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

void TDropFiles::tellDragOver(bool over) {
  if (over == dragOver_)
    return;
  dragOver_ = over;
  if (onDragOver_)
    onDragOver_(this, over);
}

void TDropFiles::handleDrop(QDropEvent& event) {
  if (!event.possibleActions().testFlag(Qt::CopyAction)) {
    // Taking it any other way could tell the source to delete its file.
    event.ignore();
    return;
  }
  names_ = LocalPaths(event.mimeData());
  AcceptAsCopy(event);
  // The handler may reach the component again (even set another target), so
  // it gets the names only after the drop has been dealt with.
  if (onDrop_)
    onDrop_(this, names_);
}

}  // namespace tavistry
