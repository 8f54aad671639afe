// The size caption with the separator taken from a QLocale.
#include "ui/previewwindow/LocalSizeCaption.h"

#include "sheet/SizeCaption.h"

namespace tavistry {

QString LocalSizeCaption(std::uint64_t byteCount, const QLocale& locale) {
  QString separator = locale.groupSeparator();
  // A comma is what users of the usual settings see.
  if (separator.isEmpty())
    separator = QStringLiteral(",");
  return QString::fromStdString(SizeCaption(byteCount, separator.toStdString()));
}

}  // namespace tavistry
