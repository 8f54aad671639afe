// A JPEG picture's life: header parsed at load, pixels decoded lazily: at most
// once per scale when copied, as they come when streamed.
#include "JpegPicture.h"

#include <memory>
#include <utility>

#include "imaging/bitmap/BitmapRows.h"
#include "imaging/jpeg/JpegFormat.h"
#include "imaging/orientation/UprightBitmap.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenJpegPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<JpegPicture>(std::move(source));
}

JpegPicture::JpegPicture(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {
  if (source_->size() != 0)
    header_ = ReadJpegHeader(*source_);
}

ColourDescription JpegPicture::colourDescription() const {
  if (!header_.iccProfile || header_.fourComponents)
    return {};
  return IccProfile{*header_.iccProfile};
}

std::int32_t JpegPicture::width() const {
  return decoded_ ? decoded_->width() : scaledSide(header_.width);
}

std::int32_t JpegPicture::height() const {
  return decoded_ ? decoded_->height() : scaledSide(header_.height);
}

std::int32_t JpegPicture::scaledSide(std::int32_t side) const {
  if (scale_ == JpegScale::Full)
    return side;
  // Scaling needs the header; for a zero-byte file libjpeg reports the empty
  // input, which is the failure a reduced size of such a file gives.
  if (source_->size() == 0)
    ReadJpegHeader(*source_);
  return ScaledSide(side, scale_);
}

void JpegPicture::setScale(JpegScale scale) noexcept {
  if (scale == scale_)
    return;
  scale_ = scale;
  decoded_.reset();
}

void JpegPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  if (decoded_) {
    SendRows(*decoded_, sink);
  } else {
    DecodeJpegRows(*source_, header_, scale_, sink, report);
  }
}

void JpegPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  destination = pixels(report);
}

void JpegPicture::copyUprightTo(Bitmap& destination, Orientation orientation,
                                DecodeReport& report) {
  destination = UprightBitmap(pixels(report), orientation);
}

const Bitmap& JpegPicture::pixels(DecodeReport& report) {
  if (!decoded_)
    decoded_ = DecodeJpeg(*source_, header_, scale_, report);
  return *decoded_;
}

}  // namespace tavistry
