// A JPEG picture's life: header parsed at load, pixels decoded lazily: at most
// once per scale when copied, as they come when streamed.
#include "imaging/jpeg/JpegPicture.h"

#include <utility>

#include "imaging/bitmap/BitmapRows.h"

namespace tavistry {

JpegPicture::JpegPicture(FileBytes file) : file_(std::move(file)) {
  if (!file_.empty())
    header_ = ReadJpegHeader(file_);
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
  if (file_.empty())
    ReadJpegHeader(file_);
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
    DecodeJpegRows(file_, scale_, sink, report);
  }
}

const Bitmap& JpegPicture::pixels(DecodeReport& report) {
  if (!decoded_)
    decoded_ = DecodeJpeg(file_, scale_, report);
  return *decoded_;
}

}  // namespace tavistry
