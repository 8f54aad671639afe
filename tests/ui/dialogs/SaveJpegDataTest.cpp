// How the window words a failed save: the system's reason where it has one,
// our Japanese texts for our own refusals, and a warning when the old file may
// have suffered. The window's own tests show these texts reaching the error box.
#include <gtest/gtest.h>

#include "../../QtTestPrinters.h"

#include <new>

#include "files/FileWriteError.h"
#include "ui/dialogs/SaveJpegData.h"

namespace tavistry {
namespace {

const QString kReadOnlyReason =
    QStringLiteral("読み取り専用のファイルのため、上書きしませんでした。");
const QString kMayBeLost = QStringLiteral("\n元のファイルの内容は失われた可能性があります。");

QString SystemMessage(int error) {
  return QString::fromLocal8Bit(std::generic_category().message(error));
}

FileWriteError WriteError(FileWriteFailure failure, int error, bool damaged = false) {
  return {failure, std::error_code(error, std::generic_category()), "/pictures/out.jpg", damaged};
}

TEST(SaveJpegData, FailureReasons) {
  EXPECT_EQ(SaveFailureReason(WriteError(FileWriteFailure::ReadOnlyFile, EACCES)), kReadOnlyReason);
  EXPECT_EQ(SaveFailureReason(WriteError(FileWriteFailure::NotRegularFile, EINVAL)),
            QStringLiteral("通常のファイルではないため、書き込みませんでした。"));
  EXPECT_EQ(SaveFailureReason(WriteError(FileWriteFailure::SystemError, ENOSPC)),
            SystemMessage(ENOSPC));
  EXPECT_EQ(SaveFailureReason(WriteError(FileWriteFailure::SystemError, ENOSPC, true)),
            SystemMessage(ENOSPC) + kMayBeLost);
  EXPECT_EQ(SaveFailureReason(std::bad_alloc()), QStringLiteral("メモリが不足しています。"));
}

}  // namespace
}  // namespace tavistry
