// The save step after the preview: dialog, careful write, error box.
#include "ui/dialogs/SaveJpegData.h"

#include <QCoreApplication>
#include <QFile>
#include <optional>

#include "files/AtomicFile.h"
#include "files/FileWriteError.h"
#include "ui/shared/ErrorTexts.h"

namespace tavistry {
namespace {

// The system's message comes in the local 8-bit encoding, so it is decoded that way rather than as
// UTF-8.
QString SystemReason(const std::error_code& code) {
  return QString::fromLocal8Bit(code.message());
}

// Words a write failure by its kind, using the system's own message for a system error, then adds
// the lost-content warning on a line of its own when needed.
QString FileWriteReason(const FileWriteError& error) {
  QString reason;
  switch (error.failure()) {
    case FileWriteFailure::ReadOnlyFile:
      reason = QCoreApplication::translate("tavistry::SaveJpegData",
                                           "読み取り専用のファイルのため、上書きしませんでした。");
      break;
    case FileWriteFailure::NotRegularFile:
      reason = QCoreApplication::translate("tavistry::SaveJpegData",
                                           "通常のファイルではないため、書き込みませんでした。");
      break;
    case FileWriteFailure::SystemError:
      reason = SystemReason(error.code());
      break;
  }
  if (error.oldContentMayBeDamaged())
    reason += QCoreApplication::translate("tavistry::SaveJpegData",
                                          "\n元のファイルの内容は失われた可能性があります。");
  return reason;
}

}  // namespace

// Both values are substituted in one pass, so a "%2" inside the path is never replaced by the
// reason.
QString SaveFailureText(const QString& path, const QString& reason) {
  return QCoreApplication::translate("tavistry::SaveJpegData",
                                     "ファイル %1 に保存できませんでした。\n%2")
      .arg(path, reason);
}

// A FileWriteError is worded by its kind; any other exception gets the window's general error
// text.
QString SaveFailureReason(const std::exception& error) {
  if (const auto* write = dynamic_cast<const FileWriteError*>(&error))
    return FileWriteReason(*write);
  return ErrorText(error);
}

void SaveJpegData(DialogProvider& dialogs, std::span<const std::uint8_t> data) {
  const std::optional<QString> path = dialogs.savePicture();
  if (!path)
    return;
  try {
    // encodeName gives the path in the file system's own encoding, so the byte string names the
    // chosen file.
    WriteFileAtomically(QFile::encodeName(*path).toStdString(), data);
  } catch (const std::exception& error) {
    dialogs.showError(SaveFailureText(*path, SaveFailureReason(error)));
  }
}

}  // namespace tavistry
