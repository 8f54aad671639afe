// The decompressor's libjpeg calls. Each runs in a lambda that holds no C++
// objects, so a longjmp out of libjpeg skips no destructor; the member
// functions throw once libjpeg's frames have been left.
#include "JpegDecompressor.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

#include "imaging/format/DecodeBudget.h"
#include "imaging/format/PictureSignature.h"

namespace tavistry {
JpegDecompressor::JpegDecompressor() {
  info_.err = ArmJpegErrorTrap(trap_);
  if (!CallLibjpeg(trap_, [this] { jpeg_create_decompress(&info_); })) {
    jpeg_destroy_decompress(&info_);
    throwLibjpegError(JpegStep::Pixels);
  }
}

JpegDecompressor::~JpegDecompressor() {
  jpeg_destroy_decompress(&info_);
}

void JpegDecompressor::keepMarkers(int code) {
  // The longest payload a marker segment can have: its 16-bit length less the
  // two bytes of the length itself.
  constexpr unsigned int kLongestPayload = 0xFFFF - 2;
  if (!CallLibjpeg(trap_, [this, code] { jpeg_save_markers(&info_, code, kLongestPayload); }))
    throwLibjpegError(JpegStep::Header);
}

void JpegDecompressor::readHeader(const ByteSource& source) {
  source_ = &source;
  sourceManager_.emplace(source);
  sourceManager_->attachTo(info_);
  // libjpeg allocates whole-image coefficient buffers for progressive and
  // multi-scan files (two bytes per sample, whatever the output scale). Past
  // its limit it fails the file (there is no backing store) instead of letting
  // a header with made-up dimensions take the machine's memory.
  budget_ = DecodeBudget(source.size());
  info_.mem->max_memory_to_use =
      static_cast<long>(std::min<std::uint64_t>(budget_, std::numeric_limits<long>::max()));
  const bool read = CallLibjpeg(trap_, [this] { jpeg_read_header(&info_, TRUE); });
  if (!read)
    throwLibjpegError(JpegStep::Header);
}

void JpegDecompressor::calculateOutputDimensions() {
  if (!CallLibjpeg(trap_, [this] { jpeg_calc_output_dimensions(&info_); }))
    throwLibjpegError(JpegStep::Header);
}

void JpegDecompressor::startDecompress() {
  // A progressive file is read whole here.
  if (!CallLibjpeg(trap_, [this] { jpeg_start_decompress(&info_); }))
    throwLibjpegError(JpegStep::Pixels);
}

JDIMENSION JpegDecompressor::readScanlines(JSAMPARRAY rows, JDIMENSION maxLines) {
  JDIMENSION linesRead = 0;
  const bool read = CallLibjpeg(trap_, [this, rows, maxLines, &linesRead] {
    linesRead = jpeg_read_scanlines(&info_, rows, maxLines);
  });
  if (!read)
    throwLibjpegError(JpegStep::Pixels);
  return linesRead;
}

void JpegDecompressor::finishDecompress() noexcept {
  if (!CallLibjpeg(trap_, [this] { jpeg_finish_decompress(&info_); }))
    CountErrorAsDamage(trap_);
}

void JpegDecompressor::reportWarnings(DecodeReport& report) const {
  ReportJpegWarnings(trap_, report);
}

void JpegDecompressor::throwLibjpegError(JpegStep step) const {
  if (sourceManager_ && sourceManager_->readFailure())
    std::rethrow_exception(sourceManager_->readFailure());
  const std::vector<std::uint8_t> start =
      source_ != nullptr ? FirstBytesOf(*source_) : std::vector<std::uint8_t>();
  ThrowJpegError(trap_.manager.msg_code, JpegFaultOf(trap_, step, start, info_));
}

}  // namespace tavistry
