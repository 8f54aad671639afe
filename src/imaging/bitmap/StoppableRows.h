// Rows that stop coming once their consumer is no longer wanted: a RowSink put
// in front of another, which gives up between two batches when its stop is
// requested, so that a decode abandoned by another thread ends at its next
// batch of rows instead of running to its last row.
#pragma once

#include <exception>
#include <span>
#include <stop_token>
#include <utility>

#include "imaging/bitmap/RowSink.h"

namespace tavistry {

// Thrown where a decode gives up because its stop was requested; it carries
// no fault of the picture's.
class DecodeStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "decoding stopped"; }
};

// Throws DecodeStopped when stop has been requested.
void ThrowIfStopped(const std::stop_token& stop);

class StoppableRows final : public RowSink {
 public:
  // Hands everything on to next until stop is requested; next must outlive this.
  StoppableRows(RowSink& next, std::stop_token stop) : next_(next), stop_(std::move(stop)) {}

  // Throw DecodeStopped instead of handing on once the stop is requested, and
  // what next throws.
  void begin(const RowFormat& format) override;
  void takeRows(std::span<const std::uint8_t* const> rows) override;

 private:
  RowSink& next_;
  std::stop_token stop_;
};

}  // namespace tavistry
