// A HEIF or AVIF picture: its source with the primary image's header read
// from it; the pixels are decoded by libheif each time they are asked for,
// the file read again, and never kept, so a picture streamed into its fitted
// size is decoded once.
#pragma once

#include <cstdint>
#include <memory>

#include "HeifFile.h"
#include "HeifFileFacts.h"
#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

class HeifPicture final : public EncodedPicture {
 public:
  // Takes the source and reads its boxes as a file of format (Heif or Avif).
  // Throws what HeifFile's constructor throws.
  HeifPicture(std::unique_ptr<ByteSource> source, PictureFormat format);

  // The size with the file's transformations applied; the rows come out so
  // too. An EXIF orientation in the file is not applied again: the recorded
  // orientation stays Upright.
  PictureSize storedSize() const override { return header_.size; }
  ColourDescription colourDescription() const override { return header_.colours; }
  std::uint64_t fileBytes() const noexcept override { return source_->size(); }

  // Reads the boxes again, decodes the primary image whole and hands its
  // rows to sink; libheif's decoding warnings go to report as damaged data.
  // Throws what HeifFile::decode throws, ImagingError FileChanged when the
  // header no longer says what it said when the picture was opened, and what
  // sink throws.
  void streamTo(RowSink& sink, DecodeReport& report) const override;
  // The whole picture, decoded now and not kept, within the decode budget.
  // Throws as streamTo does.
  void copyTo(Bitmap& destination, DecodeReport& report) override;

  // libheif's threads for the tiles of a grid (at least 1).
  void setDecoderThreads(int threads) noexcept override;

 private:
  std::unique_ptr<ByteSource> source_;
  HeifFileFacts facts_;
  HeifHeader header_;
  int decoderThreads_ = 1;
};

}  // namespace tavistry
