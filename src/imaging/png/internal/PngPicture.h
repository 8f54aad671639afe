// A PNG picture: the whole file in memory with its checked chunk list, the
// size from its header; the pixels are decoded each time they are asked for
// and never kept, so a picture streamed into its fitted size is decoded once.
#pragma once

#include <cstdint>

#include "PngChunkScan.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

class PngPicture final : public EncodedPicture {
 public:
  // Takes the file's bytes and checks everything that needs no inflating
  // (ReadPngChunks). Throws ImagingError with the decoder's texts.
  explicit PngPicture(FileBytes file);

  PictureSize storedSize() const override {
    return {static_cast<std::int32_t>(scan_.header.width),
            static_cast<std::int32_t>(scan_.header.height)};
  }
  // What the file's eXIf chunk records; the size and the rows are as stored.
  Orientation recordedOrientation() const noexcept override;
  std::uint64_t fileBytes() const noexcept override { return file_.size(); }

  // Decodes the pixels and hands the rows to sink (DecodePngRows).
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The whole picture, decoded now and not kept (DecodePng); within the
  // decode budget.
  void copyTo(Bitmap& destination, DecodeReport& report) override;

 private:
  FileBytes file_;
  PngChunkScan scan_;  // points into file_
};

}  // namespace tavistry
