// The preview pane's line for a file it cannot show: one reason for each kind
// of failure a user can act on, none for the rest.
#include "ui/dialogs/PreviewTexts.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "../../QtTestPrinters.h"
#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

struct FailureLine {
  ImagingFailure kind;
  const char* line;
  PictureFormat startsLike = PictureFormat::Unknown;  // for WrongFormat
};

TEST(PreviewTexts, FailureLineGivesTheReasonByKind) {
  const FailureLine lines[] = {
      {ImagingFailure::CannotRead, "プレビューできません（読み込めません）"},
      {ImagingFailure::UnsupportedType, "プレビューできません（対応していない形式です）"},
      {ImagingFailure::Unsupported, "プレビューできません（対応していない形式です）"},
      {ImagingFailure::NoPixels, "プレビューできません（対応していない形式です）"},
      {ImagingFailure::EmptyFile, "プレビューできません（空のファイルです）"},
      {ImagingFailure::WrongFormat, "プレビューできません（拡張子と中身が違います）",
       PictureFormat::Jpeg},
      {ImagingFailure::WrongFormat, "プレビューできません（対応していない形式です）"},
      {ImagingFailure::HeaderEndsEarly, "プレビューできません（途中で切れています）"},
      {ImagingFailure::DataEndsEarly, "プレビューできません（途中で切れています）"},
      {ImagingFailure::DamagedHeader, "プレビューできません（壊れています）"},
      {ImagingFailure::DamagedData, "プレビューできません（壊れています）"},
      {ImagingFailure::OutOfMemory, "プレビューできません（メモリが不足しています）"},
      {ImagingFailure::Unspecified, "プレビューできません"},
  };
  for (const FailureLine& expected : lines) {
    ImagingFault fault(expected.kind, PictureFormat::Png, "detail");
    fault.startsLike = expected.startsLike;
    const ImagingError error("core's own message", fault);
    EXPECT_EQ(PreviewFailureText(error), QString::fromUtf8(expected.line))
        << static_cast<int>(expected.kind);
  }
  EXPECT_EQ(PreviewFailureText(std::bad_alloc()),
            QString::fromUtf8("プレビューできません（メモリが不足しています）"));
  EXPECT_EQ(PreviewFailureText(std::runtime_error("anything else")),
            QString::fromUtf8("プレビューできません"));
}

}  // namespace
}  // namespace tavistry
