// The rows of a picture handed on upright, whatever its stored orientation:
// the one place that decides which orientations can stream and which need
// the whole picture first.
#pragma once

#include <cstdint>
#include <functional>

#include "imaging/bitmap/RowSink.h"
#include "imaging/orientation/Orientation.h"

namespace tavistry {

// sendStored hands the stored rows, top to bottom, to the sink it is given.
using StoredRows = std::function<void(RowSink&)>;

// Hands the upright picture's rows, top to bottom, to sink. An upright picture
// streams straight through and a mirrored one streams with each row reversed;
// every other orientation needs stored rows from the bottom or from every
// row for its first upright row, so the upright picture is gathered whole
// (UprightBitmapFromRows, at most maxBytes) and then handed on. Throws what
// sendStored and sink throw, and std::bad_alloc.
void SendUprightRows(Orientation orientation, std::uint64_t maxBytes, const StoredRows& sendStored,
                     RowSink& sink);

}  // namespace tavistry
