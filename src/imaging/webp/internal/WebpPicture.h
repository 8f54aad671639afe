// A WebP picture: its source with the header and the ICC profile read from
// it; the pixels are decoded each time they are asked for, the file read
// again from its start, and never kept, so a picture streamed into its fitted
// size is decoded once.
#pragma once

#include <cstdint>
#include <memory>

#include "WebpHeader.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

class WebpPicture final : public EncodedPicture {
 public:
  // Takes the source and reads its header (ReadWebpHeader) and ICC profile
  // (ReadWebpColourDescription). Throws what those throw.
  explicit WebpPicture(std::unique_ptr<ByteSource> source);

  // Of an animation, its canvas.
  PictureSize storedSize() const override { return {header_.width, header_.height}; }
  // The ICCP chunk's profile, or nothing.
  ColourDescription colourDescription() const override { return colours_; }
  std::uint64_t fileBytes() const noexcept override { return source_->size(); }

  // The rows of a still picture (DecodeWebpStill) or of an animation's first
  // frame on its canvas (DecodeWebpFirstFrame), alpha blended over white.
  // Throws ImagingError FileChanged when the header no longer says what it
  // said when the picture was opened, and what those throw.
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The rows streamTo gives, into a bitmap within the decode budget.
  void copyTo(Bitmap& destination, DecodeReport& report) override;

 private:
  std::unique_ptr<ByteSource> source_;
  WebpHeader header_;
  ColourDescription colours_;
};

}  // namespace tavistry
