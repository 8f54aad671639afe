// A picture loaded from a file, its format chosen by the file name's extension
// from the table of formats (PictureFormats.h): JPEG, PNG, BMP, WebP, HEIF and AVIF (header read
// at load, pixels decoded when they are copied or streamed, the file read again
// in pieces, a JPEG at the chosen scale), icons and metafiles (size only). The
// file stays open while the picture holds it. A JPEG or PNG file whose EXIF
// data records an orientation is shown upright: its size and pixels are those
// of the upright picture. Two pictures share nothing, so each may be used on a
// thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/colour/ColourDescription.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/format/JpegScale.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// Whether a picture is turned the way its file's EXIF data says it is to be
// shown, or kept the way its pixels are stored.
enum class OrientationUse : std::uint8_t { Upright, AsStored };

class Picture {
 public:
  Picture();
  ~Picture();
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Loads the file (a UTF-8 path): opens it, reads and checks its header
  // (only the bytes the header needs), and with OrientationUse::Upright reads
  // the orientation its EXIF data records, which never makes the load fail.
  // The pixels are read later, pieceBytes at a time (tests choose odd sizes).
  // On failure throws ImagingError (its fault telling why) or std::bad_alloc,
  // and keeps the previous content and warnings.
  void loadFromFile(const std::string& path, OrientationUse use = OrientationUse::Upright,
                    std::size_t pieceBytes = kDefaultPieceBytes);

  // Loads a picture held in memory (read from standard input, say), its kind
  // told by its first bytes: one of the formats with pixels (JPEG, PNG, BMP,
  // WebP, HEIF, AVIF). The bytes are copied.
  // Fails as loadFromFile does; data of any other kind fails with a WrongFormat fault of unknown
  // format that says what it starts like (EmptyFile for no bytes).
  void loadFromMemory(std::span<const std::uint8_t> bytes,
                      OrientationUse use = OrientationUse::Upright);

  // The reported size, of the upright picture (the stored sides swapped when
  // it turns a quarter); for a JPEG at a reduced scale ceil(stored side / n).
  // May throw for a zero-byte JPEG at a reduced scale.
  std::int32_t width() const;
  std::int32_t height() const;

  // The size of the loaded file when it was opened; 0 when nothing is loaded.
  std::uint64_t fileBytes() const noexcept;

  // How the file says its colours are meant, and whether its pixels are gray
  // or colour (EncodedPicture); nothing and Rgb when nothing is loaded.
  ColourDescription colourDescription() const;
  PictureColours colours() const noexcept;

  // How the picture's colours become sRGB: PlanColourConversion of its colour
  // description and colours, planned on the first call and kept while the
  // picture stays loaded, so each picture is planned once however often it is
  // drawn. A description set aside (a ColourWarning) leaves the colours as
  // stored, and its warning goes to warnings(). ColoursAreSrgb when nothing is
  // loaded. Throws std::bad_alloc.
  const ColourPlan& colourPlan();

  bool isJpeg() const noexcept;
  JpegScale decodeScale() const noexcept;
  // JPEG only (ignored otherwise); a change discards the decoded pixels.
  void setDecodeScale(JpegScale scale);

  // The threads the decoder may use for this picture (at least 1; 1 until
  // set): only libheif uses more than the calling thread, for a grid's
  // tiles. Kept across loads.
  void setDecoderThreads(int threads) noexcept;
  int decoderThreads() const noexcept { return decoderThreads_; }
  // Copies the upright picture into destination: size, pixels (in the
  // decoded pixel format), colour table and transparency key. The pixels are decoded here (a JPEG
  // at most once per scale); the damage the decode went past is added to warnings(). Throws
  // ImagingError for damaged data, for pictures that have no pixels to
  // give (icons, metafiles) and for a file that changed since it was loaded
  // (FileChanged: it became shorter, or its header says otherwise now),
  // std::bad_alloc.
  void copyTo(Bitmap& destination);

  // Hands the rows that copyTo would give, top to bottom, to sink, decoding
  // them as they go and keeping none where the orientation allows it
  // (SendUprightRows); the damage goes to warnings() as copyTo's does. Throws what copyTo throws,
  // and what sink throws.
  void streamTo(RowSink& sink);

  // The damage that this picture's decodes since its load went past, each
  // kind once with how often it was met, and the colour description set aside
  // by colourPlan(). The window ignores it.
  const DecodeReport& warnings() const noexcept { return warnings_; }

 private:
  class Content;
  std::unique_ptr<Content> content_;
  std::optional<ColourPlan> colourPlan_;
  DecodeReport warnings_;
  int decoderThreads_ = 1;
};

}  // namespace tavistry
