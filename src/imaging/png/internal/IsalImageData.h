// A PNG file's image data inflated by ISA-L: the IDAT payloads read from the
// file a piece at a time, as libpng is fed them, and inflated into whatever
// room the caller gives. It only ever says whether the data went as a clean
// stream goes; what damaged data means is left to libpng, which then reads
// the file again (see PngDecoder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "PngChunkScan.h"
#include "imaging/io/ByteSource.h"
#include "imaging/io/PieceReader.h"

struct inflate_state;

namespace tavistry {

class IsalImageData {
 public:
  // The image data of scan, a whole walk of source; source must outlive it.
  IsalImageData(const ByteSource& source, const PngChunkScan& scan);
  ~IsalImageData();
  IsalImageData(const IsalImageData&) = delete;
  IsalImageData& operator=(const IsalImageData&) = delete;

  // Reads the zlib header. True when it declares what ISA-L inflates exactly
  // as zlib does: deflate with the full 32 KiB window, no preset dictionary,
  // a header check that holds. zlib refuses distances beyond a smaller window,
  // which ISA-L does not check, so such streams are zlib's alone.
  bool startsPlainly();

  // Inflates exactly out.size() bytes into out. False when the data is
  // damaged, ends, or the stream ends first.
  bool fill(std::span<std::uint8_t> out);

  // Inflates the rest of the stream, its bytes dropped, and reads its
  // Adler-32 checksum. True when the stream ends within the image data and
  // the checksum matches.
  bool endsCleanly();

 private:
  // Points the inflater at the next bytes of image data; false at its end.
  bool refill();
  // One byte of image data, for the zlib header; false at its end.
  bool nextByte(std::uint8_t& byte);

  PngHeader header_;
  PngChunkWalk walk_;
  PieceReader reader_;
  std::unique_ptr<inflate_state> state_;
  std::uint64_t chunkOffset_ = 0;  // the unread part of the current IDAT payload
  std::uint64_t chunkLeft_ = 0;
  bool imageDataMet_ = false;
  bool imageDataEnded_ = false;
};

}  // namespace tavistry
