// A PNG picture: its source with the header chunks read from it, the size
// from its header; the pixels are decoded each time they are asked for, the
// chunk list walked again and the file read in pieces, and never kept, so a
// picture streamed into its fitted size is decoded once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "PngChunkScan.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"
#include "imaging/png/PngFormat.h"

namespace tavistry {

class PngPicture final : public EncodedPicture {
 public:
  // Takes the source and reads its chunks up to the first IDAT, checking the
  // signature and the header, and the orientation of an eXIf chunk and the
  // profile of an iCCP chunk among them. Throws ImagingError with the decoder's texts, and what the
  // source's reads throw.
  explicit PngPicture(std::unique_ptr<ByteSource> source,
                      PngInflater inflater = PngInflater::Isal);

  PictureSize storedSize() const override {
    return {static_cast<std::int32_t>(header_.width), static_cast<std::int32_t>(header_.height)};
  }
  // What the eXIf chunk before the image data records; the size and the rows
  // are as stored.
  Orientation recordedOrientation() const noexcept override { return orientation_; }
  // The ICC profile of the iCCP chunk, as far as it could be inflated.
  ColourDescription colourDescription() const override;
  // Gray for gray files with or without alpha; indexed files are colour.
  PictureColours colours() const noexcept override;
  std::uint64_t fileBytes() const noexcept override { return source_->size(); }

  // Walks the chunk list, decodes the pixels and hands the rows to sink
  // (DecodePngRows). Throws ImagingError FileChanged when the header no
  // longer says what it said when the picture was opened.
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The whole picture, decoded now and not kept (DecodePng); within the
  // decode budget. Throws as streamTo does.
  void copyTo(Bitmap& destination, DecodeReport& report) override;

 private:
  // The whole chunk walk, its header checked against the one read at open.
  PngChunkScan scanAgain() const;

  std::unique_ptr<ByteSource> source_;
  PngInflater inflater_;
  PngHeader header_;
  Orientation orientation_ = Orientation::Upright;
  std::optional<std::vector<std::uint8_t>> iccProfile_;
};

}  // namespace tavistry
