// The preview pane's texts. A failure's reason is worded from its kind, never
// from the core's message, which may be long or technical.
#include "ui/dialogs/PreviewTexts.h"

#include <QCoreApplication>
#include <new>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

// The reason for a failure; empty where its kind says nothing a user could
// act on.
QString FailureReason(const ImagingFault& fault) {
  switch (fault.kind) {
    case ImagingFailure::CannotRead:
    case ImagingFailure::FileChanged:
      return QCoreApplication::translate("tavistry::PreviewTexts", "読み込めません");
    case ImagingFailure::UnsupportedType:
    case ImagingFailure::Unsupported:
    case ImagingFailure::NoPixels:
      return QCoreApplication::translate("tavistry::PreviewTexts", "対応していない形式です");
    case ImagingFailure::EmptyFile:
      return QCoreApplication::translate("tavistry::PreviewTexts", "空のファイルです");
    case ImagingFailure::WrongFormat:
      // Bytes of no type known here may be anything: a type not handled, at best.
      if (fault.startsLike == PictureFormat::Unknown)
        return QCoreApplication::translate("tavistry::PreviewTexts", "対応していない形式です");
      return QCoreApplication::translate("tavistry::PreviewTexts", "拡張子と中身が違います");
    case ImagingFailure::HeaderEndsEarly:
    case ImagingFailure::DataEndsEarly:
      return QCoreApplication::translate("tavistry::PreviewTexts", "途中で切れています");
    case ImagingFailure::DamagedHeader:
    case ImagingFailure::DamagedData:
      return QCoreApplication::translate("tavistry::PreviewTexts", "壊れています");
    case ImagingFailure::UnsupportedCodec:
      // The file is sound; what decodes its pictures is not installed.
      return QCoreApplication::translate("tavistry::PreviewTexts",
                                         "この圧縮方式には対応していません");
    case ImagingFailure::NewerLayout:
      // The file is sound; the installed libheif predates its layout.
      return QCoreApplication::translate("tavistry::PreviewTexts",
                                         "この libheif では読めない新しい形式です");
    case ImagingFailure::OutOfMemory:
      // The decoder judged the picture larger than the memory it may set
      // aside for a file of its size.
      return QCoreApplication::translate("tavistry::PreviewTexts", "大きすぎます");
    case ImagingFailure::Unspecified:
    case ImagingFailure::EncoderFailure:
      break;
  }
  return {};
}

}  // namespace

QString PreviewSizeText(std::int32_t width, std::int32_t height) {
  return QStringLiteral("%1 x %2").arg(width).arg(height);
}

QString PreviewLoadingText() {
  return QCoreApplication::translate("tavistry::PreviewTexts", "読み込み中…");
}

QString PreviewCannotShowText() {
  return QCoreApplication::translate("tavistry::PreviewTexts", "プレビューできません");
}

QString PreviewFailureReason(const std::exception& error) {
  if (const auto* imaging = dynamic_cast<const ImagingError*>(&error))
    return FailureReason(imaging->fault());
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return QCoreApplication::translate("tavistry::PreviewTexts", "メモリが不足しています");
  return {};
}

}  // namespace tavistry
