// A BMP picture: the whole file in memory with its checked headers, the size
// from them; the rows are read out of the file's bytes each time they are
// asked for and never kept, so a picture streamed into its fitted size is
// never held whole.
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/bmp/BmpDecoder.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

class BmpPicture {
 public:
  // Takes the file's bytes and checks its headers (ReadBmpLayout); a zero-byte
  // file is a 0 x 0 picture. Throws ImagingError with the decoder's texts.
  explicit BmpPicture(FileBytes file);

  std::int32_t width() const noexcept { return layout_.width; }
  std::int32_t height() const noexcept { return layout_.height; }

  // The whole picture, decoded now and not kept; within the decode budget.
  Bitmap pixels(DecodeReport& report) const;
  // The file's size, which the decode budget is judged by.
  std::uint64_t fileBytes() const noexcept { return file_.size(); }

  // Hands the rows to sink (DecodeBmpRows).
  void streamTo(RowSink& sink, DecodeReport& report) const;

 private:
  FileBytes file_;
  BmpLayout layout_;
};

}  // namespace tavistry
