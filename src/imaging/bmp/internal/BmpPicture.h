// A BMP picture: its source with the headers read and checked, the size from
// them; the rows are read from the file each time they are asked for and
// never kept, so a picture streamed into its fitted size is never held whole.
#pragma once

#include <cstdint>
#include <memory>

#include "BmpDecoder.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

class BmpPicture final : public EncodedPicture {
 public:
  // Takes the source and reads and checks its headers (ReadBmpLayout); a
  // zero-byte file is a 0 x 0 picture. Throws ImagingError with the decoder's
  // texts, and what the source's reads throw.
  explicit BmpPicture(std::unique_ptr<ByteSource> source);

  PictureSize storedSize() const override { return {layout_.width, layout_.height}; }
  std::uint64_t fileBytes() const noexcept override { return source_->size(); }

  // Hands the rows to sink (DecodeBmpRows). Throws ImagingError FileChanged
  // when the headers, read again, no longer say what they said at open.
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The whole picture, decoded now and not kept (DecodeBmp); within the
  // decode budget. Throws as streamTo does.
  void copyTo(Bitmap& destination, DecodeReport& report) override;

 private:
  // Reads the headers again and requires them unchanged.
  void requireSameLayout() const;

  std::unique_ptr<ByteSource> source_;
  BmpLayout layout_;
};

}  // namespace tavistry
