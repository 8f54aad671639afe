// The preview pane's reason for a file it cannot show: one for each kind of
// failure a user can act on, none for the rest.
#include "ui/dialogs/PreviewTexts.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "../../QtTestPrinters.h"
#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

// One expected reason per failure kind. startsLike is set only for the WrongFormat case in which
// the content resembles a known format; every other case keeps Unknown.
struct FailureReason {
  ImagingFailure kind;
  const char* reason;
  PictureFormat startsLike = PictureFormat::Unknown;  // for WrongFormat
};

TEST(PreviewTexts, ReasonFollowsTheFailureKind) {
  // Several kinds share the unsupported-format text, and the two truncation kinds share one text,
  // as do the two damage kinds. WrongFormat gives the mismatch text only when startsLike names a
  // format (JPEG content in a PNG fault here); with Unknown it falls back to the unsupported text.
  // Unspecified maps to the empty string.
  const FailureReason reasons[] = {
      {ImagingFailure::CannotRead, "読み込めません"},
      {ImagingFailure::UnsupportedType, "対応していない形式です"},
      {ImagingFailure::Unsupported, "対応していない形式です"},
      {ImagingFailure::NoPixels, "対応していない形式です"},
      {ImagingFailure::EmptyFile, "空のファイルです"},
      {ImagingFailure::WrongFormat, "拡張子と中身が違います", PictureFormat::Jpeg},
      {ImagingFailure::WrongFormat, "対応していない形式です"},
      {ImagingFailure::HeaderEndsEarly, "途中で切れています"},
      {ImagingFailure::DataEndsEarly, "途中で切れています"},
      {ImagingFailure::DamagedHeader, "壊れています"},
      {ImagingFailure::DamagedData, "壊れています"},
      {ImagingFailure::OutOfMemory, "大きすぎます"},
      {ImagingFailure::UnsupportedCodec, "この圧縮方式には対応していません"},
      {ImagingFailure::NewerLayout, "この libheif では読めない新しい形式です"},
      {ImagingFailure::Unspecified, ""},
  };
  for (const FailureReason& expected : reasons) {
    // Every fault claims PNG with the same detail text, so only kind and startsLike vary, and none
    // of the expected reasons carries the detail.
    ImagingFault fault(expected.kind, PictureFormat::Png, "detail");
    fault.startsLike = expected.startsLike;
    const ImagingError error(fault);
    EXPECT_EQ(PreviewFailureReason(error), QString::fromUtf8(expected.reason))
        << static_cast<int>(expected.kind);
  }
  // Exceptions from outside imaging: bad_alloc has its own memory text, separate from
  // OutOfMemory's, and any other exception gives an empty reason.
  EXPECT_EQ(PreviewFailureReason(std::bad_alloc()), QString::fromUtf8("メモリが不足しています"));
  EXPECT_TRUE(PreviewFailureReason(std::runtime_error("anything else")).isEmpty());
}

}  // namespace
}  // namespace tavistry
