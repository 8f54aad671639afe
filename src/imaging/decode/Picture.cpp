// The picture object: the file name's extension picks the kind, the file is
// read whole, its header gives the size, and the kind decides what a copy or
// a stream of its rows gives.
#include "imaging/decode/Picture.h"

#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/decode/BmpPicture.h"
#include "imaging/decode/IconSize.h"
#include "imaging/decode/JpegPicture.h"
#include "imaging/decode/MetafileSize.h"
#include "imaging/decode/PngPicture.h"
#include "imaging/io/FileContents.h"
#include "imaging/io/FileExtension.h"

namespace tavistry {
namespace {

// Icons and metafiles report a size but hold no pixels a Bitmap can take; the
// class name is the one the copy failure names.
struct SizeOnlyPicture {
  PictureSize size;
  const char* className;
};

using Kind = std::variant<JpegPicture, PngPicture, BmpPicture, SizeOnlyPicture>;

// The class a copy's destination is named by in the copy failure.
constexpr std::string_view kBitmapClassName = "TBitmap";

[[noreturn]] void ThrowCannotCopy(const SizeOnlyPicture& picture) {
  throw ImagingError(std::string(picture.className) + " を " + std::string(kBitmapClassName) +
                     " に代入することはできません");
}

}  // namespace

class Picture::Content {
 public:
  explicit Content(Kind kind) : kind_(std::move(kind)) {}

  JpegPicture* jpeg() noexcept { return std::get_if<JpegPicture>(&kind_); }
  const JpegPicture* jpeg() const noexcept { return std::get_if<JpegPicture>(&kind_); }

  PictureSize size() const {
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

  void copyTo(Bitmap& destination) {
    std::visit(
        [&destination](auto& picture) {
          if constexpr (std::is_same_v<std::decay_t<decltype(picture)>, SizeOnlyPicture>) {
            ThrowCannotCopy(picture);
          } else {
            destination = picture.pixels();
          }
        },
        kind_);
  }

  void streamTo(RowSink& sink) const {
    std::visit(
        [&sink](const auto& picture) {
          if constexpr (std::is_same_v<std::decay_t<decltype(picture)>, SizeOnlyPicture>) {
            ThrowCannotCopy(picture);
          } else {
            picture.streamTo(sink);
          }
        },
        kind_);
  }

 private:
  Kind kind_;
};

namespace {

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
    throw ImagingError("拡張子 ." + written + " の画像形式は処理できません");
  }

  FileBytes file = ReadFileContents(path);
  if (isOneOf({"jpeg", "jpg"}))
    return JpegPicture(std::move(file));
  if (extension == "png")
    return PngPicture(std::move(file));
  if (extension == "bmp")
    return BmpPicture(std::move(file));
  if (extension == "ico")
    return SizeOnlyPicture{ReadIconSize(file), "TIcon"};
  if (extension == "wmf")
    return SizeOnlyPicture{ReadWmfSize(file), "TMetafile"};
  return SizeOnlyPicture{ReadEmfSize(file), "TMetafile"};
}

}  // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

void Picture::loadFromFile(const std::string& path) {
  content_ = std::make_unique<Content>(LoadKind(path));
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
  content_->copyTo(destination);
}

void Picture::streamTo(RowSink& sink) const {
  if (!content_) {
    SendRows(Bitmap(), sink);  // an empty picture streams as an empty bitmap
    return;
  }
  content_->streamTo(sink);
}

}  // namespace tavistry
