// The program's own error texts in one place, so every window words them alike.
#include "ui/shared/ErrorTexts.h"

#include <new>

namespace tavistry {

QString OutOfMemoryText() {
  return QStringLiteral("メモリが不足しています。");
}

QString ErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return OutOfMemoryText();
  return QString::fromUtf8(error.what());
}

QString MissingFolderText(const QString& folder) {
  return QStringLiteral("%1\nこのフォルダは存在しません。\n既にあるフォルダを選んでください。")
      .arg(folder);
}

}  // namespace tavistry
