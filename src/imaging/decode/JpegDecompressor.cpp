// The setjmp boundary around libjpeg. The guarded functions hold no C++ objects,
// so a longjmp out of libjpeg skips no destructor; they only report failure,
// and the member functions throw once libjpeg's frames have been left.
#include "imaging/decode/JpegDecompressor.h"

#include <string>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

// libjpeg allocates whole-image coefficient buffers for progressive and
// multi-scan files (two bytes per sample, whatever the output scale). Past
// this much it fails the file (there is no backing store) instead of letting a
// header with made-up dimensions take the machine's memory.
constexpr long kLibjpegMemoryLimit = 1L << 30;

void JumpBackOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

void OutputNothing(j_common_ptr) {}

bool GuardedCreate(jpeg_decompress_struct* info, JpegErrorTrap* trap) {
  if (setjmp(trap->jump))
    return false;
  jpeg_create_decompress(info);
  return true;
}

bool GuardedReadHeader(jpeg_decompress_struct* info, JpegErrorTrap* trap, const std::uint8_t* data,
                       unsigned long size) {
  if (setjmp(trap->jump))
    return false;
  jpeg_mem_src(info, data, size);
  jpeg_read_header(info, TRUE);
  return true;
}

bool GuardedCalculateOutputDimensions(jpeg_decompress_struct* info, JpegErrorTrap* trap) {
  if (setjmp(trap->jump))
    return false;
  jpeg_calc_output_dimensions(info);
  return true;
}

bool GuardedStartDecompress(jpeg_decompress_struct* info, JpegErrorTrap* trap) {
  if (setjmp(trap->jump))
    return false;
  jpeg_start_decompress(info);
  return true;
}

bool GuardedReadScanlines(jpeg_decompress_struct* info, JpegErrorTrap* trap, JSAMPARRAY rows,
                          JDIMENSION maxLines, JDIMENSION* linesRead) {
  if (setjmp(trap->jump))
    return false;
  *linesRead = jpeg_read_scanlines(info, rows, maxLines);
  return true;
}

}  // namespace

JpegDecompressor::JpegDecompressor() {
  info_.err = jpeg_std_error(&trap_.manager);
  trap_.manager.error_exit = JumpBackOnError;
  trap_.manager.emit_message = IgnoreMessage;
  trap_.manager.output_message = OutputNothing;
  if (!GuardedCreate(&info_, &trap_)) {
    jpeg_destroy_decompress(&info_);
    throwLibjpegError();
  }
  info_.mem->max_memory_to_use = kLibjpegMemoryLimit;
}

JpegDecompressor::~JpegDecompressor() {
  jpeg_destroy_decompress(&info_);
}

void JpegDecompressor::readHeader(std::span<const std::uint8_t> file) {
  if (!GuardedReadHeader(&info_, &trap_, file.data(), file.size()))
    throwLibjpegError();
}

void JpegDecompressor::calculateOutputDimensions() {
  if (!GuardedCalculateOutputDimensions(&info_, &trap_))
    throwLibjpegError();
}

void JpegDecompressor::startDecompress() {
  if (!GuardedStartDecompress(&info_, &trap_))
    throwLibjpegError();
}

JDIMENSION JpegDecompressor::readScanlines(JSAMPARRAY rows, JDIMENSION maxLines) {
  JDIMENSION linesRead = 0;
  if (!GuardedReadScanlines(&info_, &trap_, rows, maxLines, &linesRead))
    throwLibjpegError();
  return linesRead;
}

void JpegDecompressor::throwLibjpegError() const {
  throw ImagingError("JPEG エラー #" + std::to_string(trap_.manager.msg_code));
}

}  // namespace tavistry
