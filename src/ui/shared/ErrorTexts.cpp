// The program's own error texts in one place, so every window words them
// alike; a picture's failure is worded here from its kind and facts alone.
#include "ui/shared/ErrorTexts.h"

#include <QCoreApplication>
#include <new>

namespace tavistry {
namespace {

// The core's file name, read by QString::fromStdString as UTF-8, used for every %1 that names a
// file.
QString FileName(const std::string& file) {
  return QString::fromStdString(file);
}

// Three wordings: a failed size check always names the file; any other change names it only when
// the fault carries a file name, and an empty name gets the nameless text.
QString FileChangedText(const ImagingFault& fault) {
  if (fault.check == FailedCheck::SizeSinceRecorded) {
    return QCoreApplication::translate("tavistry::ErrorTexts",
                                       "ファイル %1 は大きさを読んだ後に変わりました")
        .arg(FileName(fault.file));
  }
  // A header read again that says otherwise: the reader knows no file name.
  if (fault.file.empty())
    return QCoreApplication::translate("tavistry::ErrorTexts",
                                       "画像ファイルが読み込みの途中で変わりました");
  return QCoreApplication::translate("tavistry::ErrorTexts",
                                     "ファイル %1 は読み込みの途中で変わりました")
      .arg(FileName(fault.file));
}

// The PNG reader's texts, by the header check that failed. They are the
// reader's own wording, spelling included.
QString PngText(const ImagingFault& fault) {
  // Kinds that need no header check come first: WrongFormat and EmptyFile share the not-PNG text,
  // and EncoderFailure shows the library's detail after "PNG: ". Every other kind falls through to
  // the check switch.
  switch (fault.kind) {
    case ImagingFailure::WrongFormat:
    case ImagingFailure::EmptyFile:
      return QCoreApplication::translate("tavistry::ErrorTexts", "PNG LoadStream: Not PNG Format");
    case ImagingFailure::EncoderFailure:
      return QCoreApplication::translate("tavistry::ErrorTexts", "PNG: %1")
          .arg(QString::fromStdString(fault.detail));
    default:
      break;
  }
  // A check not listed here, or no check at all, ends at the general read error text below.
  switch (fault.check) {
    case FailedCheck::PngSecondHeader:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): appear two IHDR");
    case FailedCheck::PngColourType:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): Error ColorType");
    case FailedCheck::PngCompression:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): not support Compression");
    case FailedCheck::PngFilter:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): not supprt Filter");
    case FailedCheck::PngInterlace:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): not interlace type");
    case FailedCheck::PngGrayBitDepth:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): Error Bitdepth");
    case FailedCheck::PngGrayAlphaDepth:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): not Use AlphaChannel");
    case FailedCheck::PngBitDepth:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "Read Header(PNG): Error BitDepth");
    default:
      return QCoreApplication::translate("tavistry::ErrorTexts", "Read Image (PNG): Read Error");
  }
}

// Only the kind counts here; an empty file is worded as a file that is not WebP.
QString WebpText(ImagingFailure kind) {
  switch (kind) {
    case ImagingFailure::WrongFormat:
    case ImagingFailure::EmptyFile:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "WebP 形式のファイルではありません");
    case ImagingFailure::Unsupported:
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "この種類の WebP 画像には対応していません");
    case ImagingFailure::OutOfMemory:
      return QCoreApplication::translate("tavistry::ErrorTexts", "WebP 画像が大きすぎます");
    default:
      return QCoreApplication::translate("tavistry::ErrorTexts", "WebP 画像を読み込めません");
  }
}

// libheif's own reason after the format's name.
QString HeifText(const ImagingFault& fault) {
  // Any format other than Avif is named HEIF, but only Heif and Avif faults reach this function.
  const QString name =
      fault.format == PictureFormat::Avif ? QStringLiteral("AVIF") : QStringLiteral("HEIF");
  return QCoreApplication::translate("tavistry::ErrorTexts", "%1 エラー: %2")
      .arg(name, QString::fromStdString(fault.detail));
}

// Icons and metafiles: a size, and no pixels a bitmap can take.
QString SizeOnlyText(const ImagingFault& fault) {
  // Wmf and Emf both land on the metafile wording; only Icon is told apart.
  const bool icon = fault.format == PictureFormat::Icon;
  // The type names go in as untranslated arguments, so they read the same in every language.
  if (fault.kind == ImagingFailure::NoPixels) {
    return QCoreApplication::translate("tavistry::ErrorTexts",
                                       "%1 を %2 に代入することはできません")
        .arg(icon ? QStringLiteral("TIcon") : QStringLiteral("TMetafile"),
             QStringLiteral("TBitmap"));
  }
  if (icon)
    return QCoreApplication::translate("tavistry::ErrorTexts", "アイコンイメージが不正です");
  return QCoreApplication::translate("tavistry::ErrorTexts", "メタファイルが不正です");
}

// The texts of each reader, by the format that failed.
QString FormatText(const ImagingFault& fault) {
  // An empty result means this format has no texts of its own (Gif, Tiff, Unknown), which
  // FailureText takes as the sign to fall back to ReaderlessText.
  switch (fault.format) {
    case PictureFormat::Jpeg:
      return QCoreApplication::translate("tavistry::ErrorTexts", "JPEG エラー #%1")
          .arg(fault.libraryCode);
    case PictureFormat::Png:
      return PngText(fault);
    case PictureFormat::Bmp:
      // A BMP that ended early gets the stream read text; any other BMP failure is worded as an
      // invalid bitmap.
      if (fault.check == FailedCheck::ShortRead)
        return QCoreApplication::translate("tavistry::ErrorTexts",
                                           "ストリームからの読み込みエラー");
      return QCoreApplication::translate("tavistry::ErrorTexts", "ビットマップイメージが不正です");
    case PictureFormat::Icon:
    case PictureFormat::Wmf:
    case PictureFormat::Emf:
      return SizeOnlyText(fault);
    case PictureFormat::WebP:
      return WebpText(fault.kind);
    case PictureFormat::Heif:
    case PictureFormat::Avif:
      return HeifText(fault);
    case PictureFormat::Gif:
    case PictureFormat::Tiff:
    case PictureFormat::Unknown:
      break;
  }
  return {};
}

// Failures before a reader was chosen, or of no reader's.
QString ReaderlessText(const ImagingFault& fault) {
  // Only memory and unrecognised data are worded here; any other kind shows the fault's detail as
  // it stands, untranslated.
  switch (fault.kind) {
    case ImagingFailure::OutOfMemory:
      return OutOfMemoryText();
    case ImagingFailure::WrongFormat:
    case ImagingFailure::EmptyFile:
      // Data told by its first bytes alone, which match no format with pixels.
      return QCoreApplication::translate("tavistry::ErrorTexts", "画像の種類を判別できません");
    default:
      return QString::fromStdString(fault.detail);
  }
}

}  // namespace

QString OutOfMemoryText() {
  return QCoreApplication::translate("tavistry::ErrorTexts", "メモリが不足しています。");
}

// Kinds that mean the same for every format are worded first, so a CannotRead on a JPEG names the
// file instead of giving a JPEG error number. Only then does the format decide. For example,
// OutOfMemory with format WebP gives the WebP "too large" text, while OutOfMemory with format
// Unknown gets an empty FormatText and so reaches OutOfMemoryText.
QString FailureText(const ImagingFault& fault) {
  switch (fault.kind) {
    case ImagingFailure::UnsupportedType:
      // The text supplies the dot, so a detail of "xyz" reads 拡張子 .xyz.
      return QCoreApplication::translate("tavistry::ErrorTexts",
                                         "拡張子 .%1 の画像形式は処理できません")
          .arg(QString::fromStdString(fault.detail));
    case ImagingFailure::CannotRead:
      return QCoreApplication::translate("tavistry::ErrorTexts", "ファイル %1 は開けません")
          .arg(FileName(fault.file));
    case ImagingFailure::FileChanged:
      return FileChangedText(fault);
    default:
      break;
  }
  const QString text = FormatText(fault);
  return text.isEmpty() ? ReaderlessText(fault) : text;
}

// std::bad_alloc is tested first. The dynamic_cast also matches any class derived from
// ImagingError. Any other exception shows what(), read as UTF-8.
QString ErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return OutOfMemoryText();
  if (const auto* imaging = dynamic_cast<const ImagingError*>(&error))
    return FailureText(imaging->fault());
  return QString::fromUtf8(error.what());
}

// The folder stands alone on the first line, above the two sentences of the message.
QString MissingFolderText(const QString& folder) {
  return QCoreApplication::translate(
             "tavistry::ErrorTexts",
             "%1\nこのフォルダは存在しません。\n既にあるフォルダを選んでください。")
      .arg(folder);
}

}  // namespace tavistry
