// Names beyond the slots are dropped here, so a running instance is never
// handed more than it can use.
#include "app/PictureArguments.h"

#include <QFileInfo>
#include <algorithm>

namespace tavistry {

QStringList PictureArguments(const QStringList& arguments, int count) {
  QStringList pictures;
  const qsizetype end = std::min<qsizetype>(arguments.size(), qsizetype{count} + 1);
  for (qsizetype i = 1; i < end; ++i) {
    const QString& name = arguments[i];
    pictures.append(name.isEmpty() ? name : QFileInfo(name).absoluteFilePath());
  }
  return pictures;
}

}  // namespace tavistry
