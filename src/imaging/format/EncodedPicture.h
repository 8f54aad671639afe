// A picture still in its file's encoding, as one format reads it: the size
// from its header, the orientation its file records, and its pixels decoded
// when they are asked for, as rows or whole. Picture holds one of these for
// whatever format its file is; a format plugs in by implementing it.
//
// The reading model every format follows:
// - Its bytes come from a ByteSource: an open file read with pread (FileSource;
//   every file Picture loads by name) or bytes held in memory (MemorySource;
//   standard input, fuzzers). Its size() is the file's size when it was opened
//   and is what the decode budget is judged by; reads never go past it, and a
//   read that finds the file shorter throws FileChanged. Nothing is mapped, so
//   a file truncated by another process fails cleanly.
// - The open function reads only what the header needs (the size, what the
//   pixels will be, the EXIF data) and keeps the source; two pictures share
//   nothing, so each may be decoded on a thread of its own.
// - streamTo and copyTo read the source again from its start through a
//   PieceReader (one buffered piece, 64 KiB by default), or by whatever reads
//   the library takes (libpng's read callback, libjpeg's source manager,
//   libheif's reader with seeks), never more than it needs at a time; rows
//   read where they lie (BMP) are read in bands of about a piece.
// - The header read again when decoding must say what it said at open, or the
//   decode throws ThrowHeaderChanged's FileChanged: a picture never comes out
//   at another size than it reported.
// - Nothing may throw through a C library's frames: a callback that reads the
//   source keeps the read's exception, takes the library's error exit, and
//   the caller rethrows it once the library's frames are left.
// - Tests read every fixture in pieces of 1 byte, 7 bytes and a row, which must
//   give what one read gives (tests/imaging/decode/PictureReadingTest.cpp).
#pragma once

#include <cstdint>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/colour/ColourDescription.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/format/JpegScale.h"
#include "imaging/format/PictureSize.h"
#include "imaging/orientation/Orientation.h"

namespace tavistry {

class EncodedPicture {
 public:
  EncodedPicture() = default;
  virtual ~EncodedPicture() = default;
  EncodedPicture(const EncodedPicture&) = delete;
  EncodedPicture& operator=(const EncodedPicture&) = delete;

  // The size as the pixels are stored (at the current scale), from the header
  // alone. Throws ImagingError where the format cannot tell without data it
  // lacks (a zero-byte JPEG at a reduced scale).
  virtual PictureSize storedSize() const = 0;

  // What the file's EXIF data records; Upright for formats that carry none.
  virtual Orientation recordedOrientation() const noexcept { return Orientation::Upright; }

  // How the file says its colours are meant (an embedded ICC profile, an nclx
  // description), read with the header; nothing where the format or the file
  // says nothing. The pixels still come out as stored: the conversion to sRGB
  // is applied to the fitted picture.
  virtual ColourDescription colourDescription() const { return {}; }

  // Whether the stored pixels are gray or colour, which is what a colour
  // description has to fit.
  virtual PictureColours colours() const noexcept { return PictureColours::Rgb; }

  // The file's size, which the decode budget is judged by.
  virtual std::uint64_t fileBytes() const noexcept = 0;

  // Hands the stored rows, top to bottom, to sink, decoding them as they go;
  // the damage the decode went past is added to report. Throws ImagingError
  // for damaged data and for formats that have no pixels to give (NoPixels),
  // std::bad_alloc, and what sink throws.
  virtual void streamTo(RowSink& sink, DecodeReport& report) const = 0;

  // The whole stored picture into destination: its size, pixels (in the
  // decoded pixel format), colour table and transparency key; decoded now,
  // or once per scale for a format that keeps its decode. Throws what
  // streamTo throws, and std::bad_alloc beyond the decode budget.
  virtual void copyTo(Bitmap& destination, DecodeReport& report) = 0;

  // The whole picture turned upright from a picture stored in orientation,
  // into destination. By default the stored rows are put in their upright
  // places as they come (UprightBitmapFromRows), within the decode budget, so
  // the stored picture is never held. Throws what copyTo throws.
  virtual void copyUprightTo(Bitmap& destination, Orientation orientation, DecodeReport& report);

  // The scale the pixels are decoded at. Only a format with reduced decodes
  // (JPEG) has another than Full and takes a new one; the others ignore it. A
  // different scale discards the pixels kept from before.
  virtual JpegScale scale() const noexcept { return JpegScale::Full; }
  virtual void setScale(JpegScale) noexcept {}

  // The threads the format's decoder may use for this one picture, at least
  // 1. Only a format whose library decodes parts of one picture side by side
  // (libheif, a grid's tiles) uses more than the calling thread; the others
  // ignore it.
  virtual void setDecoderThreads(int) noexcept {}
};

}  // namespace tavistry
