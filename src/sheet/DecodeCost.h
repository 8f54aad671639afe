// A rough forecast of how long a sheet picture takes to decode and reduce,
// from what is known before it is opened: its format (by its file name), its
// file's size and its full-size pixel count. Only good for putting the
// pictures in order, so that the costliest start first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sheet/SheetLayout.h"

namespace tavistry {

// The forecast for placement, in nanoseconds of one core; fileBytes is the
// size of the file it is decoded from (0 when it cannot be told).
double ExpectedDecodeCost(const SheetPlacement& placement, std::uint64_t fileBytes);

// The placements' positions, costliest first; placements of equal cost keep
// their slot order. costs holds ExpectedDecodeCost per placement.
std::vector<std::size_t> CostliestFirst(std::span<const double> costs);

// Whether the picture at index, on one worker, would take longer than all the
// others shared among the other workers (false with one worker).
bool OutlastsTheOthers(std::span<const double> costs, std::size_t index, std::size_t workers);

}  // namespace tavistry
