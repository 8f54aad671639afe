// libheif's reader over a ByteSource: libheif asks for the bytes at its
// position, a box header at a time or an image's data whole, and seeks past
// what it skips. Small reads come from one buffered piece, large ones go
// straight into libheif's buffer. A failed read of the source is kept and
// libheif told only that the read failed, since no exception may cross its
// frames.
#pragma once

#include <libheif/heif.h>

#include <cstdint>
#include <exception>

#include "imaging/io/ByteSource.h"
#include "imaging/io/PieceReader.h"

namespace tavistry {

class HeifSourceReader {
 public:
  // source must outlive the reader, and the reader every libheif context
  // that reads through it.
  explicit HeifSourceReader(const ByteSource& source) noexcept;
  HeifSourceReader(const HeifSourceReader&) = delete;
  HeifSourceReader& operator=(const HeifSourceReader&) = delete;

  // The functions to hand libheif, with this reader as their user data.
  static const heif_reader& Functions() noexcept;

  // What the source's read threw (ImagingError CannotRead or FileChanged),
  // once libheif has been told that a read failed; null while none has.
  std::exception_ptr readFailure() const noexcept { return failure_; }

 private:
  static std::int64_t Position(void* self) noexcept;
  static int Read(void* data, std::size_t size, void* self) noexcept;
  static int Seek(std::int64_t position, void* self) noexcept;
  static heif_reader_grow_status WaitForFileSize(std::int64_t size, void* self) noexcept;

  // Copies size bytes from the position on into data; false when the source
  // has fewer or its read fails.
  bool read(std::uint8_t* data, std::size_t size) noexcept;

  const ByteSource& source_;
  PieceReader pieces_;
  std::uint64_t position_ = 0;
  std::exception_ptr failure_;
};

}  // namespace tavistry
