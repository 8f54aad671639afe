// A picture that reports a size but holds no pixels a Bitmap can take: an icon
// or a metafile, its size read from its header when it was opened.
#pragma once

#include <cstdint>

#include "imaging/PictureFormat.h"
#include "imaging/format/EncodedPicture.h"

namespace tavistry {

class SizeOnlyPicture final : public EncodedPicture {
 public:
  SizeOnlyPicture(PictureSize size, PictureFormat format) : size_(size), format_(format) {}

  PictureSize storedSize() const override { return size_; }
  // No pixels are ever read, so no budget is ever judged by the file.
  std::uint64_t fileBytes() const noexcept override { return 0; }

  // Both throw ImagingError NoPixels.
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  void copyTo(Bitmap& destination, DecodeReport& report) override;

 private:
  [[noreturn]] void throwCannotCopy() const;

  PictureSize size_;
  PictureFormat format_;
};

}  // namespace tavistry
