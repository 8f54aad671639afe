// libjpeg's source manager over a ByteSource: libjpeg asks for the file's bytes
// a window at a time and passes over the segments it skips without their being
// read. Where the data ends it supplies an end-of-image marker with a warning,
// exactly as libjpeg's own memory source does, so a file cut short decodes
// alike from a file or from memory. The windows are the same whatever pieces
// the source is read in and whether it is held, so damaged data decodes alike
// too: libjpeg-turbo takes its fast Huffman path only while its buffer holds
// a whole MCU's bytes, and that path meets bad codes and markers otherwise.
#pragma once

#include <cstdint>
#include <exception>

#include "LibjpegBoundary.h"
#include "imaging/io/ByteSource.h"
#include "imaging/io/PieceReader.h"

namespace tavistry {

class JpegSourceManager {
 public:
  // source must outlive the manager.
  explicit JpegSourceManager(const ByteSource& source);
  JpegSourceManager(const JpegSourceManager&) = delete;
  JpegSourceManager& operator=(const JpegSourceManager&) = delete;

  // Makes info read the source from its start; the manager must outlive
  // info's reads. Calls no libjpeg function.
  void attachTo(jpeg_decompress_struct& info) noexcept;

  // A read of the source that failed: the callback recorded it and took
  // libjpeg's error exit (JERR_FILE_READ) instead of throwing through
  // libjpeg's frames; whoever caught that exit throws this. Null when no read
  // failed.
  const std::exception_ptr& readFailure() const noexcept { return readFailure_; }

 private:
  // libjpeg's manager with the way back to its owner.
  struct Link : jpeg_source_mgr {
    JpegSourceManager* owner = nullptr;
  };

  static JpegSourceManager& OwnerOf(j_decompress_ptr info) noexcept;
  static void InitSource(j_decompress_ptr info) noexcept;
  static boolean FillInputBuffer(j_decompress_ptr info);
  static void SkipInputData(j_decompress_ptr info, long count);
  static void TermSource(j_decompress_ptr info) noexcept;

  Link link_;
  PieceReader reader_;
  std::uint64_t next_ = 0;  // the offset of the first byte not yet handed to libjpeg
  bool readAny_ = false;
  std::exception_ptr readFailure_;
};

}  // namespace tavistry
