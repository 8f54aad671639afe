// A HEIF or AVIF file read by libheif from a ByteSource: its boxes up to the
// primary image's handle, which tells the size, alpha and colours; the pixels
// only when decode is called. libheif reads the file through the source (it
// reads each image's data once when it reads the boxes, and again to decode),
// and never holds it after the file is let go.
#pragma once

#include <cstdint>

#include "HeifFailure.h"
#include "HeifFileFacts.h"
#include "HeifSourceReader.h"
#include "LibheifHandles.h"
#include "imaging/colour/ColourDescription.h"
#include "imaging/format/PictureSize.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// What the boxes say of the primary image.
struct HeifHeader {
  // The size after the rotation, mirroring and crop the file declares, as
  // libheif's decode gives it.
  PictureSize size;
  bool alpha = false;
  // The bits of its luma samples: 8, or 10 and 12 for high dynamic range;
  // 8 where libheif cannot tell (a codec it has no decoder for).
  int lumaBits = 8;
  ColourDescription colours;
};

class HeifFile {
 public:
  // Reads source's boxes with libheif, no image's side above what budget
  // bytes could hold. Throws ImagingError (EmptyFile, WrongFormat,
  // HeaderEndsEarly, DataEndsEarly for a file cut in its images' data,
  // DamagedHeader, Unsupported, UnsupportedCodec, OutOfMemory), what the
  // source's reads throw, std::bad_alloc.
  HeifFile(const ByteSource& source, const HeifFileFacts& facts, std::uint64_t budget);
  HeifFile(const HeifFile&) = delete;
  HeifFile& operator=(const HeifFile&) = delete;

  const HeifHeader& header() const noexcept { return header_; }

  // The primary image decoded by libheif into 8-bit interleaved RGB, or RGBA
  // when it has alpha, with its transformations applied; high dynamic range
  // samples reduced to 8 bits by libheif, its tiles (of a grid) decoded by
  // at most threads threads. Checks the decoded bytes against the budget
  // first. Throws ImagingError (OutOfMemory, UnsupportedCodec,
  // DataEndsEarly, DamagedData, Unsupported), what the source's reads throw,
  // std::bad_alloc.
  HeifImagePtr decode(int threads) const;

 private:
  // Rethrows what a read of the source threw, if one did; else throws the
  // ImagingError of error met at stage.
  [[noreturn]] void fail(const heif_error& error, HeifStage stage) const;
  // Holds libheif's side limit to the primary image's ispe size for the
  // decode, so that a grid box cannot declare a larger picture.
  void limitSidesToIspe() const;
  // Throws ImagingError DamagedData when image is not of the header's size.
  void requireAsHeaderSays(const heif_image& image) const;

  HeifSourceReader reader_;  // outlives the context, which reads through it
  const HeifFileFacts& facts_;
  std::uint64_t budget_;
  HeifContextPtr context_;
  HeifHandlePtr primary_;
  HeifHeader header_;
};

// The bytes the decoded primary image of header takes in libheif: every
// channel of every pixel, at two bytes a sample for high dynamic range.
std::uint64_t DecodedHeifBytes(const HeifHeader& header) noexcept;

// The longest side libheif may accept for any image of a file (the primary
// image, a grid's tiles, an alpha plane) within budget bytes: no image with a
// longer side fits, whatever its other side. Never above libheif's own
// default limit.
int HeifSideLimit(std::uint64_t budget) noexcept;

}  // namespace tavistry
