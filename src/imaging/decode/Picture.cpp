// The picture object: the file name's extension picks the format from the
// table of formats, the file is opened and the format reads its header, which
// gives the size and the orientation; the format decides what a copy or a
// stream of its stored rows gives, reading the file again as it decodes, and
// the orientation turns them upright.
#include "imaging/decode/Picture.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/decode/PictureFormats.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/format/PictureSignature.h"
#include "imaging/io/FileExtension.h"
#include "imaging/io/FileSource.h"
#include "imaging/io/MemorySource.h"
#include "imaging/orientation/UprightRows.h"

namespace tavistry {

class Picture::Content {
 public:
  Content(const PictureFormatEntry& entry, std::unique_ptr<ByteSource> source, OrientationUse use)
      : format_(entry.format),
        fileBytes_(source->size()),
        encoded_(entry.open(std::move(source))),
        orientation_(use == OrientationUse::Upright ? encoded_->recordedOrientation()
                                                    : Orientation::Upright) {}

  PictureFormat format() const noexcept { return format_; }
  std::uint64_t fileBytes() const noexcept { return fileBytes_; }
  EncodedPicture& encoded() noexcept { return *encoded_; }
  const EncodedPicture& encoded() const noexcept { return *encoded_; }

  PictureSize size() const {
    const PictureSize stored = encoded_->storedSize();
    return SwapsSides(orientation_) ? PictureSize{stored.height, stored.width} : stored;
  }

  void copyTo(Bitmap& destination, DecodeReport& report) {
    if (orientation_ == Orientation::Upright) {
      encoded_->copyTo(destination, report);
    } else {
      encoded_->copyUprightTo(destination, orientation_, report);
    }
  }

  void streamTo(RowSink& sink, DecodeReport& report) const {
    SendUprightRows(
        orientation_, DecodeBudget(encoded_->fileBytes()),
        [this, &report](RowSink& storedSink) { encoded_->streamTo(storedSink, report); }, sink);
  }

 private:
  PictureFormat format_;
  std::uint64_t fileBytes_;
  std::unique_ptr<EncodedPicture> encoded_;
  Orientation orientation_;
};

namespace {

// The format the extension of path names. The extension is checked before the
// file is opened, so an unknown kind fails even for a missing file.
const PictureFormatEntry& FormatNamedBy(const std::string& path) {
  const std::string written = ExtensionOf(path);
  const PictureFormatEntry* entry = FormatOfExtension(written);
  if (entry == nullptr) {
    throw ImagingError({ImagingFailure::UnsupportedType, PictureFormat::Unknown, written});
  }
  return *entry;
}

// Data without a name: its first bytes tell one of the formats with pixels;
// anything else fails with what it looks like.
const PictureFormatEntry& FormatToldBy(std::span<const std::uint8_t> bytes) {
  const PictureFormatEntry* entry = FormatEntryOf(FormatBySignature(bytes));
  if (entry == nullptr || !entry->hasPixels) {
    throw ImagingError(WrongStartFault(bytes, PictureFormat::Unknown));
  }
  return *entry;
}

}  // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

void Picture::loadFromFile(const std::string& path, OrientationUse use, std::size_t pieceBytes) {
  const PictureFormatEntry& format = FormatNamedBy(path);
  content_ = std::make_unique<Content>(format, OpenFileSource(path, pieceBytes), use);
  content_->encoded().setDecoderThreads(decoderThreads_);
  colourPlan_.reset();
  warnings_ = DecodeReport();
}

void Picture::loadFromMemory(std::span<const std::uint8_t> bytes, OrientationUse use) {
  const PictureFormatEntry& format = FormatToldBy(bytes);
  content_ = std::make_unique<Content>(
      format, std::make_unique<MemorySource>(FileBytes(bytes.begin(), bytes.end())), use);
  content_->encoded().setDecoderThreads(decoderThreads_);
  colourPlan_.reset();
  warnings_ = DecodeReport();
}

std::uint64_t Picture::fileBytes() const noexcept {
  return content_ ? content_->fileBytes() : 0;
}

std::int32_t Picture::width() const {
  return content_ ? content_->size().width : 0;
}

std::int32_t Picture::height() const {
  return content_ ? content_->size().height : 0;
}

ColourDescription Picture::colourDescription() const {
  return content_ ? content_->encoded().colourDescription() : ColourDescription();
}

PictureColours Picture::colours() const noexcept {
  return content_ ? content_->encoded().colours() : PictureColours::Rgb;
}

const ColourPlan& Picture::colourPlan() {
  if (!colourPlan_) {
    colourPlan_ = PlanColourConversion(colourDescription(), colours());
    if (const auto* warning = std::get_if<ColourWarning>(&*colourPlan_))
      warnings_.setColourWarning(*warning);
  }
  return *colourPlan_;
}

bool Picture::isJpeg() const noexcept {
  return content_ && content_->format() == PictureFormat::Jpeg;
}

JpegScale Picture::decodeScale() const noexcept {
  return content_ ? content_->encoded().scale() : JpegScale::Full;
}

void Picture::setDecodeScale(JpegScale scale) {
  if (content_)
    content_->encoded().setScale(scale);
}

void Picture::setDecoderThreads(int threads) noexcept {
  decoderThreads_ = std::max(1, threads);
  if (content_)
    content_->encoded().setDecoderThreads(decoderThreads_);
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
