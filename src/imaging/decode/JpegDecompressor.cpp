// The decompressor's libjpeg calls. Each runs in a lambda that holds no C++
// objects, so a longjmp out of libjpeg skips no destructor; the member
// functions throw once libjpeg's frames have been left.
#include "imaging/decode/JpegDecompressor.h"

#include <algorithm>
#include <limits>

#include "imaging/decode/DecodeBudget.h"

namespace tavistry {
JpegDecompressor::JpegDecompressor() {
  info_.err = ArmJpegErrorTrap(trap_);
  if (!CallLibjpeg(trap_, [this] { jpeg_create_decompress(&info_); })) {
    jpeg_destroy_decompress(&info_);
    throwLibjpegError();
  }
}

JpegDecompressor::~JpegDecompressor() {
  jpeg_destroy_decompress(&info_);
}

void JpegDecompressor::readHeader(std::span<const std::uint8_t> file) {
  // libjpeg allocates whole-image coefficient buffers for progressive and
  // multi-scan files (two bytes per sample, whatever the output scale). Past
  // its limit it fails the file (there is no backing store) instead of letting
  // a header with made-up dimensions take the machine's memory.
  budget_ = DecodeBudget(file.size());
  info_.mem->max_memory_to_use =
      static_cast<long>(std::min<std::uint64_t>(budget_, std::numeric_limits<long>::max()));
  const bool read = CallLibjpeg(trap_, [this, file] {
    jpeg_mem_src(&info_, file.data(), file.size());
    jpeg_read_header(&info_, TRUE);
  });
  if (!read)
    throwLibjpegError();
}

void JpegDecompressor::calculateOutputDimensions() {
  if (!CallLibjpeg(trap_, [this] { jpeg_calc_output_dimensions(&info_); }))
    throwLibjpegError();
}

void JpegDecompressor::startDecompress() {
  if (!CallLibjpeg(trap_, [this] { jpeg_start_decompress(&info_); }))
    throwLibjpegError();
}

JDIMENSION JpegDecompressor::readScanlines(JSAMPARRAY rows, JDIMENSION maxLines) {
  JDIMENSION linesRead = 0;
  const bool read = CallLibjpeg(trap_, [this, rows, maxLines, &linesRead] {
    linesRead = jpeg_read_scanlines(&info_, rows, maxLines);
  });
  if (!read)
    throwLibjpegError();
  return linesRead;
}

void JpegDecompressor::throwLibjpegError() const {
  ThrowJpegError(trap_.manager.msg_code);
}

}  // namespace tavistry
