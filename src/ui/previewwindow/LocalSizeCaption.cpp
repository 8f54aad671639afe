// The size caption with the separator taken from a QLocale.
#include "ui/previewwindow/LocalSizeCaption.h"

#include <QCoreApplication>

#include "sheet/SizeCaption.h"

namespace tavistry {

QString LocalSizeCaption(std::uint64_t byteCount, const QLocale& locale) {
  QString separator = locale.groupSeparator();
  // A comma is what users of the usual settings see.
  if (separator.isEmpty())
    separator = QStringLiteral(",");
  const QString kilobytes =
      QString::fromStdString(GroupThousands(CaptionKilobytes(byteCount), separator.toStdString()));
  // The kilobytes are grouped, the exact byte count is not.
  return QCoreApplication::translate("tavistry::LocalSizeCaption",
                                     "ファイルサイズ ： %1KB (%2 ﾊﾞｲﾄ)")
      .arg(kilobytes)
      .arg(byteCount);
}

}  // namespace tavistry
