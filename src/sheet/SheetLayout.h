// Planning a sheet: which slots take part, the size each picture gets on the
// sheet, and the sheet's own size. Nothing is decoded here; the sizes come
// from the slots' recorded source sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sheet/SlotPicture.h"

namespace tavistry {

// One slot that takes part, with the size its picture is drawn at.
struct SheetPlacement {
  std::size_t slotIndex = 0;  // position in the slots given to PlanSheet
  SlotRecord slot;
  std::int32_t fittedWidth = 0;
  std::int32_t fittedHeight = 0;
};

struct SheetLayout {
  std::vector<SheetPlacement> placements;  // in slot order, top to bottom
  std::int32_t width = 0;                  // the widest fitted width
  std::int64_t height = 0;                 // fitted heights plus one margin between neighbours
  std::int32_t margin = 0;

  bool empty() const noexcept { return placements.empty(); }
};

// Plans the sheet for the slots in order (the window passes its four, the
// command line one per picture). A slot takes part when its source is
// available now (PictureSource::isAvailable); its fitted size is its recorded
// source size fitted into the square box (never enlarged, a 0 x 0 picture stays 0 x 0). Throws
// std::invalid_argument for a box below 1 or a negative margin.
SheetLayout PlanSheet(std::span<const SlotRecord> slots, std::int32_t boxSize, std::int32_t margin);

}  // namespace tavistry
