// The picture object: the file name's extension picks the kind, the file is
// read whole, its header gives the size and the orientation, the kind decides
// what a copy or a stream of its stored rows gives, and the orientation turns
// them upright.
#include "imaging/decode/Picture.h"

#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/bmp/BmpPicture.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/io/FileContents.h"
#include "imaging/io/FileExtension.h"
#include "imaging/jpeg/JpegPicture.h"
#include "imaging/orientation/UprightBitmap.h"
#include "imaging/orientation/UprightRows.h"
#include "imaging/png/PngPicture.h"
#include "imaging/sizeonly/IconSize.h"
#include "imaging/sizeonly/MetafileSize.h"

namespace tavistry {
namespace {

// Icons and metafiles report a size but hold no pixels a Bitmap can take; the
// class name is the one the copy failure names.
struct SizeOnlyPicture {
  PictureSize size;
  const char* className;
  PictureFormat format;
};

using Kind = std::variant<JpegPicture, PngPicture, BmpPicture, SizeOnlyPicture>;

// The class a copy's destination is named by in the copy failure.
constexpr std::string_view kBitmapClassName = "TBitmap";

[[noreturn]] void ThrowCannotCopy(const SizeOnlyPicture& picture) {
  throw ImagingError(std::string(picture.className) + " を " + std::string(kBitmapClassName) +
                         " に代入することはできません",
                     {ImagingFailure::NoPixels, picture.format});
}

}  // namespace

class Picture::Content {
 public:
  Content(Kind kind, OrientationUse use)
      : kind_(std::move(kind)),
        orientation_(use == OrientationUse::Upright ? recordedOrientation()
                                                    : Orientation::Upright) {}

  JpegPicture* jpeg() noexcept { return std::get_if<JpegPicture>(&kind_); }
  const JpegPicture* jpeg() const noexcept { return std::get_if<JpegPicture>(&kind_); }

  PictureSize size() const {
    const PictureSize stored = storedSize();
    return SwapsSides(orientation_) ? PictureSize{stored.height, stored.width} : stored;
  }

  void copyTo(Bitmap& destination, DecodeReport& report) {
    std::visit(
        [this, &destination, &report](auto& picture) {
          using Type = std::decay_t<decltype(picture)>;
          if constexpr (std::is_same_v<Type, SizeOnlyPicture>) {
            ThrowCannotCopy(picture);
          } else if (orientation_ == Orientation::Upright) {
            destination = picture.pixels(report);
          } else if constexpr (std::is_same_v<Type, JpegPicture>) {
            // The stored pixels stay with the picture for the next copy at this scale.
            destination = UprightBitmap(picture.pixels(report), orientation_);
          } else {
            UprightBitmapFromRows upright(orientation_, DecodeBudget(picture.fileBytes()));
            picture.streamTo(upright, report);
            destination = upright.take();
          }
        },
        kind_);
  }

  void streamTo(RowSink& sink, DecodeReport& report) const {
    SendUprightRows(
        orientation_, DecodeBudget(fileBytes()),
        [this, &report](RowSink& storedSink) { streamStoredTo(storedSink, report); }, sink);
  }

 private:
  // What the file records: JPEG and PNG files can carry EXIF data.
  Orientation recordedOrientation() const noexcept {
    if (const auto* jpegPicture = std::get_if<JpegPicture>(&kind_))
      return jpegPicture->orientation();
    if (const auto* pngPicture = std::get_if<PngPicture>(&kind_))
      return pngPicture->orientation();
    return Orientation::Upright;
  }

  PictureSize storedSize() const {
    return std::visit(
        [](const auto& picture) -> PictureSize {
          if constexpr (std::is_same_v<std::decay_t<decltype(picture)>, SizeOnlyPicture>) {
            return picture.size;
          } else {
            return {picture.width(), picture.height()};
          }
        },
        kind_);
  }

  // The file's size, which the decode budget is judged by.
  std::uint64_t fileBytes() const noexcept {
    return std::visit(
        [](const auto& picture) -> std::uint64_t {
          if constexpr (std::is_same_v<std::decay_t<decltype(picture)>, SizeOnlyPicture>) {
            return 0;
          } else {
            return picture.fileBytes();
          }
        },
        kind_);
  }

  void streamStoredTo(RowSink& sink, DecodeReport& report) const {
    std::visit(
        [&sink, &report](const auto& picture) {
          if constexpr (std::is_same_v<std::decay_t<decltype(picture)>, SizeOnlyPicture>) {
            ThrowCannotCopy(picture);
          } else {
            picture.streamTo(sink, report);
          }
        },
        kind_);
  }

  Kind kind_;
  Orientation orientation_;
};

namespace {

// The picture of format held in file, its header read. format is one of the
// kinds a Picture holds.
Kind KindOf(PictureFormat format, FileBytes file) {
  switch (format) {
    case PictureFormat::Jpeg:
      return JpegPicture(std::move(file));
    case PictureFormat::Png:
      return PngPicture(std::move(file));
    case PictureFormat::Bmp:
      return BmpPicture(std::move(file));
    case PictureFormat::Icon:
      return SizeOnlyPicture{ReadIconSize(file), "TIcon", format};
    case PictureFormat::Wmf:
      return SizeOnlyPicture{ReadWmfSize(file), "TMetafile", format};
    case PictureFormat::Emf:
      return SizeOnlyPicture{ReadEmfSize(file), "TMetafile", format};
    default:
      throw AssertionFailure();
  }
}

// Decodes the file by the kind its extension names. The extension is checked
// before the file is opened, so an unknown kind fails even for a missing file.
Kind LoadKind(const std::string& path) {
  const std::string written = ExtensionOf(path);
  const std::string extension = AsciiLowerCase(written);
  const auto isOneOf = [&](std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      if (extension == name)
        return true;
    }
    return false;
  };
  if (!isOneOf({"bmp", "jpeg", "jpg", "png", "ico", "wmf", "emf"})) {
    throw ImagingError("拡張子 ." + written + " の画像形式は処理できません",
                       {ImagingFailure::UnsupportedType, PictureFormat::Unknown, written});
  }

  FileBytes file = ReadFileContents(path);
  if (isOneOf({"jpeg", "jpg"}))
    return KindOf(PictureFormat::Jpeg, std::move(file));
  if (extension == "png")
    return KindOf(PictureFormat::Png, std::move(file));
  if (extension == "bmp")
    return KindOf(PictureFormat::Bmp, std::move(file));
  if (extension == "ico")
    return KindOf(PictureFormat::Icon, std::move(file));
  if (extension == "wmf")
    return KindOf(PictureFormat::Wmf, std::move(file));
  return KindOf(PictureFormat::Emf, std::move(file));
}

// Data without a name: its first bytes tell a JPEG, PNG or BMP picture, the
// kinds with pixels; anything else fails with what it looks like.
Kind KindByContent(FileBytes file) {
  const PictureFormat format = FormatBySignature(file);
  if (format == PictureFormat::Jpeg || format == PictureFormat::Png ||
      format == PictureFormat::Bmp) {
    return KindOf(format, std::move(file));
  }
  throw ImagingError("picture type not recognised from its first bytes",
                     WrongStartFault(file, PictureFormat::Unknown));
}

}  // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

void Picture::loadFromFile(const std::string& path, OrientationUse use) {
  content_ = std::make_unique<Content>(LoadKind(path), use);
  warnings_ = DecodeReport();
}

void Picture::loadFromMemory(std::span<const std::uint8_t> bytes, OrientationUse use) {
  content_ = std::make_unique<Content>(KindByContent(FileBytes(bytes.begin(), bytes.end())), use);
  warnings_ = DecodeReport();
}

std::int32_t Picture::width() const {
  return content_ ? content_->size().width : 0;
}

std::int32_t Picture::height() const {
  return content_ ? content_->size().height : 0;
}

bool Picture::isJpeg() const noexcept {
  return content_ && content_->jpeg() != nullptr;
}

JpegScale Picture::decodeScale() const noexcept {
  return isJpeg() ? content_->jpeg()->scale() : JpegScale::Full;
}

void Picture::setDecodeScale(JpegScale scale) {
  if (isJpeg())
    content_->jpeg()->setScale(scale);
}

void Picture::copyTo(Bitmap& destination) {
  if (!content_) {
    destination = Bitmap();  // an empty picture copies as an empty bitmap
    return;
  }
  content_->copyTo(destination, warnings_);
}

void Picture::streamTo(RowSink& sink) {
  if (!content_) {
    SendRows(Bitmap(), sink);  // an empty picture streams as an empty bitmap
    return;
  }
  content_->streamTo(sink, warnings_);
}

}  // namespace tavistry
