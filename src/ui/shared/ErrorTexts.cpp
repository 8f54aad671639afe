// The program's own error texts in one place, so every window words them alike.
#include "ui/shared/ErrorTexts.h"

namespace tavistry {

QString OutOfMemoryText() {
  return QStringLiteral("メモリが不足しています。");
}

QString MissingFolderText(const QString& folder) {
  return QStringLiteral("%1\nこのフォルダは存在しません。\n既にあるフォルダを選んでください。")
      .arg(folder);
}

}  // namespace tavistry
