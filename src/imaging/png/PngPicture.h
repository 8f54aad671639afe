// A PNG picture: the whole file in memory with its checked chunk list, the
// size from its header; the pixels are decoded each time they are asked for
// and never kept, so a picture streamed into its fitted size is decoded once.
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/FileContents.h"
#include "imaging/orientation/Orientation.h"
#include "imaging/png/PngChunkScan.h"

namespace tavistry {

class PngPicture {
 public:
  // Takes the file's bytes and checks everything that needs no inflating
  // (ReadPngChunks). Throws ImagingError with the decoder's texts.
  explicit PngPicture(FileBytes file);
  PngPicture(PngPicture&&) noexcept = default;
  PngPicture& operator=(PngPicture&&) noexcept = default;
  PngPicture(const PngPicture&) = delete;  // the chunk list points into the bytes
  PngPicture& operator=(const PngPicture&) = delete;

  std::int32_t width() const noexcept { return static_cast<std::int32_t>(scan_.header.width); }
  std::int32_t height() const noexcept { return static_cast<std::int32_t>(scan_.header.height); }
  // What the file's eXIf chunk records; the size above and the rows below are
  // as stored.
  Orientation orientation() const noexcept;

  // The whole picture, decoded now and not kept; within the decode budget.
  Bitmap pixels(DecodeReport& report) const;

  // The file's size, which the decode budget is judged by.
  std::uint64_t fileBytes() const noexcept { return file_.size(); }

  // Decodes the pixels and hands the rows to sink (DecodePngRows).
  void streamTo(RowSink& sink, DecodeReport& report) const;

 private:
  FileBytes file_;
  PngChunkScan scan_;
};

}  // namespace tavistry
