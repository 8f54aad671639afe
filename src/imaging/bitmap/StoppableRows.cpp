// The stop test before each hand-over: a requested stop is seen at the next
// batch, never inside one, so the sink behind sees whole batches only.
#include "imaging/bitmap/StoppableRows.h"

namespace tavistry {

void ThrowIfStopped(const std::stop_token& stop) {
  if (stop.stop_requested())
    throw DecodeStopped();
}

void StoppableRows::begin(const RowFormat& format) {
  ThrowIfStopped(stop_);
  next_.begin(format);
}

void StoppableRows::takeRows(std::span<const std::uint8_t* const> rows) {
  ThrowIfStopped(stop_);
  next_.takeRows(rows);
}

}  // namespace tavistry
