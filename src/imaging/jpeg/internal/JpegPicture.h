// A JPEG picture: its source with the header read from it, a decode scale,
// and the pixels decoded at that scale once they are first needed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "JpegDecoder.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

class JpegPicture final : public EncodedPicture {
 public:
  // Takes the source and reads the header from it; a zero-byte file is kept
  // as a 0 x 0 picture. Throws ImagingError (libjpeg's code) for a header that
  // libjpeg rejects, and what the source's reads throw.
  explicit JpegPicture(std::unique_ptr<ByteSource> source);

  // The size at the current scale, as stored, from the header alone. A
  // zero-byte file has no size at a reduced scale: asking throws libjpeg's
  // empty-input error.
  PictureSize storedSize() const override { return {width(), height()}; }
  // What the file's EXIF data records; the pixels are as stored.
  Orientation recordedOrientation() const noexcept override { return header_.orientation; }
  // The ICC profile of the APP2 segments, for a gray or colour picture; a
  // CMYK picture's profile is not used (its conversion to RGB is our own).
  ColourDescription colourDescription() const override;
  PictureColours colours() const noexcept override {
    return header_.grayscale ? PictureColours::Gray : PictureColours::Rgb;
  }
  std::uint64_t fileBytes() const noexcept override { return source_->size(); }

  // The rows at the current scale: the kept pixels when there are any, else
  // straight from the decoder, keeping nothing. Throws what DecodeJpegRows
  // throws.
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The pixels at the current scale, decoded on the first copy after a scale
  // change and kept for the next. Throws what DecodeJpeg throws.
  void copyTo(Bitmap& destination, DecodeReport& report) override;
  // The kept pixels turned upright, so that a turned picture too is decoded
  // once per scale.
  void copyUprightTo(Bitmap& destination, Orientation orientation, DecodeReport& report) override;

  JpegScale scale() const noexcept override { return scale_; }
  void setScale(JpegScale scale) noexcept override;

 private:
  std::int32_t width() const;
  std::int32_t height() const;
  std::int32_t scaledSide(std::int32_t side) const;
  const Bitmap& pixels(DecodeReport& report);

  std::unique_ptr<ByteSource> source_;
  JpegHeader header_;
  JpegScale scale_ = JpegScale::Full;
  std::optional<Bitmap> decoded_;
};

}  // namespace tavistry
