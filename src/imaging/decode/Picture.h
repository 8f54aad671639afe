// A picture loaded from a file, its decoder chosen by the file name's
// extension: JPEG, PNG and BMP (header read at load, pixels decoded when they
// are copied or streamed, a JPEG at the chosen scale), icons and metafiles
// (size only).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/decode/DecodeReport.h"
#include "imaging/decode/JpegScale.h"

namespace tavistry {

class Picture {
 public:
  Picture();
  ~Picture();
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Loads the file (a UTF-8 path): reads it whole and checks its header. On
  // failure throws ImagingError (its fault telling why) or std::bad_alloc,
  // and keeps the previous content and warnings.
  void loadFromFile(const std::string& path);

  // Loads a picture held in memory (read from standard input, say), its kind
  // told by its first bytes: JPEG, PNG or BMP. The bytes are copied. Fails as
  // loadFromFile does; data of any other kind fails with a WrongFormat fault
  // of unknown format that says what it starts like (EmptyFile for no bytes).
  void loadFromMemory(std::span<const std::uint8_t> bytes);

  // The reported size; for a JPEG at a reduced scale ceil(size / n). May throw
  // for a zero-byte JPEG at a reduced scale.
  std::int32_t width() const;
  std::int32_t height() const;

  bool isJpeg() const noexcept;
  JpegScale decodeScale() const noexcept;
  // JPEG only (ignored otherwise); a change discards the decoded pixels.
  void setDecodeScale(JpegScale scale);

  // Copies the picture into destination: size, pixels, colour table and
  // transparency key. The pixels are decoded here (a JPEG at most once per
  // scale); the damage the decode went past is added to warnings(). Throws
  // ImagingError for damaged data and for pictures that have no pixels to
  // give (icons, metafiles), std::bad_alloc.
  void copyTo(Bitmap& destination);

  // Hands the rows that copyTo would give, top to bottom, to sink, decoding
  // them as they go and keeping none; the damage goes to warnings() as
  // copyTo's does. Throws what copyTo throws, and what sink throws.
  void streamTo(RowSink& sink);

  // The damage that this picture's decodes since its load went past, each
  // kind once with how often it was met. The window ignores it.
  const DecodeReport& warnings() const noexcept { return warnings_; }

 private:
  class Content;
  std::unique_ptr<Content> content_;
  DecodeReport warnings_;
};

}  // namespace tavistry
