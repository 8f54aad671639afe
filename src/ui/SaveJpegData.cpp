// The save step after the preview: dialog, atomic write, error box.
#include "ui/SaveJpegData.h"

#include <QFile>
#include <new>
#include <optional>
#include <system_error>

#include "sheet/AtomicFile.h"

namespace tavistry {
namespace {

// A system_error gives its code's message in the local 8-bit encoding, a bad_alloc a fixed text,
// any other exception its what() as UTF-8.
QString ReasonOf(const std::exception& error) {
  if (const auto* system = dynamic_cast<const std::system_error*>(&error))
    return QString::fromLocal8Bit(system->code().message());
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return QStringLiteral("Out of memory");
  return QString::fromUtf8(error.what());
}

}  // namespace

QString SaveFailureText(const QString& path, const QString& reason) {
  // The two-argument arg fills %1 and %2 in one pass, so a '%2' inside the path stays as typed.
  return QStringLiteral("ファイル %1 に保存できませんでした。\n%2").arg(path, reason);
}

void SaveJpegData(DialogProvider& dialogs, std::span<const std::uint8_t> data) {
  const std::optional<QString> path = dialogs.savePicture();
  if (!path)
    return;
  // Only the write is guarded; the dialog's own exceptions reach the caller.
  try {
    WriteFileAtomically(QFile::encodeName(*path).toStdString(), data);
  } catch (const std::exception& error) {
    dialogs.showError(SaveFailureText(*path, ReasonOf(error)));
  }
}

}  // namespace tavistry
