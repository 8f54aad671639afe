// A BMP picture: the whole file in memory with its checked headers, the size
// from them; the rows are read out of the file's bytes each time they are
// asked for and never kept, so a picture streamed into its fitted size is
// never held whole.
#pragma once

#include <cstdint>

#include "BmpDecoder.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

class BmpPicture final : public EncodedPicture {
 public:
  // Takes the file's bytes and checks its headers (ReadBmpLayout); a zero-byte
  // file is a 0 x 0 picture. Throws ImagingError with the decoder's texts.
  explicit BmpPicture(FileBytes file);

  PictureSize storedSize() const override { return {layout_.width, layout_.height}; }
  std::uint64_t fileBytes() const noexcept override { return file_.size(); }

  // Hands the rows to sink (DecodeBmpRows).
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The whole picture, decoded now and not kept (DecodeBmp); within the
  // decode budget.
  void copyTo(Bitmap& destination, DecodeReport& report) override;

 private:
  FileBytes file_;
  BmpLayout layout_;
};

}  // namespace tavistry
