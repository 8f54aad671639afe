// The source manager's callbacks. They run inside libjpeg's frames: a failed
// read is recorded and leaves its catch block before libjpeg's error exit
// jumps back, and nothing with a destructor is alive across that jump.
#include "JpegSourceManager.h"

#include <jerror.h>

#include <algorithm>

namespace tavistry {
namespace {

// What libjpeg reads where the data has ended: an end-of-image marker.
const JOCTET kSuppliedEnd[2] = {0xFF, JPEG_EOI};

// The bytes libjpeg is given at a time, from wherever it reads next, however
// the source is read or held: libjpeg-turbo decodes damaged data by where its
// buffer ends, so the buffer must not follow the source's pieces.
constexpr std::size_t kWindowBytes = 64 * 1024;

}  // namespace

JpegSourceManager::JpegSourceManager(const ByteSource& source) : link_(), reader_(source) {
  link_.owner = this;
  link_.init_source = InitSource;
  link_.fill_input_buffer = FillInputBuffer;
  link_.skip_input_data = SkipInputData;
  link_.resync_to_restart = jpeg_resync_to_restart;
  link_.term_source = TermSource;
}

void JpegSourceManager::attachTo(jpeg_decompress_struct& info) noexcept {
  link_.next_input_byte = nullptr;
  link_.bytes_in_buffer = 0;
  next_ = 0;
  readAny_ = false;
  info.src = &link_;
}

JpegSourceManager& JpegSourceManager::OwnerOf(j_decompress_ptr info) noexcept {
  return *static_cast<Link*>(info->src)->owner;
}

void JpegSourceManager::InitSource(j_decompress_ptr) noexcept {}

void JpegSourceManager::TermSource(j_decompress_ptr) noexcept {}

boolean JpegSourceManager::FillInputBuffer(j_decompress_ptr info) {
  JpegSourceManager& self = OwnerOf(info);
  std::span<const std::uint8_t> piece;
  bool failed = false;
  try {
    piece = self.reader_.bytes(self.next_, kWindowBytes);
  } catch (...) {
    self.readFailure_ = std::current_exception();
    failed = true;
  }
  if (failed)
    ERREXIT(info, JERR_FILE_READ);
  if (piece.empty()) {
    // As libjpeg's memory source: no data at all is an error; data that has
    // ended reads as an end marker, with a warning each time it is supplied.
    if (!self.readAny_)
      ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    self.link_.next_input_byte = kSuppliedEnd;
    self.link_.bytes_in_buffer = sizeof kSuppliedEnd;
    return TRUE;
  }
  self.readAny_ = true;
  self.next_ += piece.size();
  self.link_.next_input_byte = piece.data();
  self.link_.bytes_in_buffer = piece.size();
  return TRUE;
}

void JpegSourceManager::SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0)
    return;
  JpegSourceManager& self = OwnerOf(info);
  jpeg_source_mgr& source = self.link_;
  auto wanted = static_cast<std::uint64_t>(count);
  if (wanted <= source.bytes_in_buffer) {
    source.next_input_byte += wanted;
    source.bytes_in_buffer -= static_cast<std::size_t>(wanted);
    return;
  }
  // Bytes beyond the piece are passed over without being read.
  wanted -= source.bytes_in_buffer;
  source.bytes_in_buffer = 0;
  const std::uint64_t unread =
      self.reader_.source().size() - std::min(self.next_, self.reader_.source().size());
  if (wanted <= unread) {
    self.next_ += wanted;
    return;
  }
  self.next_ += unread;
  wanted -= unread;
  // Past the end, each supplied end marker is passed over in turn, warning
  // each time, as libjpeg's memory source passes over them.
  while (wanted > source.bytes_in_buffer) {
    wanted -= source.bytes_in_buffer;
    FillInputBuffer(info);
  }
  source.next_input_byte += wanted;
  source.bytes_in_buffer -= static_cast<std::size_t>(wanted);
}

}  // namespace tavistry
