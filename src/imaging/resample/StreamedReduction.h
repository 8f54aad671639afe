// StretchBitmap's area-average reduction as a row consumer: each row gets its
// width pass as it arrives, its height sums accumulate, and each output row is
// finished as soon as its span is complete. It gives the bits StretchBitmap
// gives on the whole picture while holding no more than eight rows of it.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <stdexcept>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"

namespace tavistry {

// Whether StreamedReduction takes a sourceWidth x sourceHeight picture to
// width x height: no axis grows, and the picture is at least two pixels on
// each side (thinner ones take StretchBitmap's bilinear path).
bool CanStreamReduction(std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t width,
                        std::int32_t height);

class StreamedReduction final : public RowSink {
 public:
  // Thrown by the constructor when the work tables cannot be had.
  // StretchBitmap then resizes an axis without resampling it; a caller that
  // needs those bits takes the whole-bitmap path instead.
  class NoWorkMemory : public std::runtime_error {
   public:
    NoWorkMemory() : std::runtime_error("streamed reduction: no work memory") {}
  };

  // The reduction of a sourceWidth x sourceHeight picture to width x height.
  // Everything it works with is set aside here, its work tables from
  // workMemory, so that a caller knows before decoding whether the picture
  // can stream: once constructed it asks for no more memory. Throws
  // std::invalid_argument unless CanStreamReduction holds, NoWorkMemory when
  // the work tables cannot be had (releasing what it had), std::bad_alloc
  // when the result cannot be had.
  StreamedReduction(std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t width,
                    std::int32_t height,
                    std::pmr::memory_resource& workMemory = *std::pmr::new_delete_resource());
  ~StreamedReduction() override;
  StreamedReduction(const StreamedReduction&) = delete;
  StreamedReduction& operator=(const StreamedReduction&) = delete;

  // Throws std::invalid_argument unless the format has the source size given
  // at construction; AssertionFailure when called a second time.
  void begin(const RowFormat& format) override;
  // Throws AssertionFailure for rows before begin() or beyond the announced height.
  void takeRows(std::span<const std::uint8_t* const> rows) override;

  // The reduced picture, 24 bits per pixel with the source's transparency key,
  // once every row has come; throws AssertionFailure before, and once taken.
  Bitmap take();

 private:
  class Stages;

  std::unique_ptr<Stages> stages_;
};

}  // namespace tavistry
