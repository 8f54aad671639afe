// A JPEG picture: the whole file in memory with its parsed header, a decode
// scale, and the pixels decoded at that scale once they are first needed.
#pragma once

#include <cstdint>
#include <optional>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/format/JpegScale.h"
#include "imaging/io/FileContents.h"
#include "imaging/jpeg/JpegDecoder.h"
#include "imaging/orientation/Orientation.h"

namespace tavistry {

class JpegPicture {
 public:
  // Takes the file's bytes and parses the header; a zero-byte file is kept
  // as a 0 x 0 picture. Throws ImagingError "JPEG エラー #%d" for a header that
  // libjpeg rejects.
  explicit JpegPicture(FileBytes file);

  // The size at the current scale, as stored, from the header alone. A zero-byte file has
  // no size at a reduced scale: asking throws libjpeg's empty-input error.
  std::int32_t width() const;
  std::int32_t height() const;
  bool grayscale() const noexcept { return header_.grayscale; }
  // What the file's EXIF data records; the pixels below are as stored.
  Orientation orientation() const noexcept { return header_.orientation; }

  JpegScale scale() const noexcept { return scale_; }
  // A different scale discards the pixels decoded so far.
  void setScale(JpegScale scale) noexcept;

  // The pixels at the current scale, decoded on the first call after a scale
  // change and kept; that decode's warnings go to report. Throws what
  // DecodeJpeg throws.
  const Bitmap& pixels(DecodeReport& report);
  // The file's size, which the decode budget is judged by.
  std::uint64_t fileBytes() const noexcept { return file_.size(); }

  // Hands the rows at the current scale to sink: the kept pixels when there
  // are any, else straight from the decoder, keeping nothing, with the
  // decode's warnings to report. Throws what DecodeJpegRows throws.
  void streamTo(RowSink& sink, DecodeReport& report) const;

 private:
  std::int32_t scaledSide(std::int32_t side) const;

  FileBytes file_;
  JpegHeader header_;
  JpegScale scale_ = JpegScale::Full;
  std::optional<Bitmap> decoded_;
};

}  // namespace tavistry
