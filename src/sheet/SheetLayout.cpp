// The layout pass of the sheet: the sources still there decide which slots
// take part, FitInBox with the recorded size how large each picture is drawn.
#include "sheet/SheetLayout.h"

#include <algorithm>
#include <stdexcept>

#include "imaging/pipeline/FitInBox.h"

namespace tavistry {

SheetLayout PlanSheet(std::span<const SlotRecord> slots, std::int32_t boxSize,
                      std::int32_t margin) {
  if (boxSize < 1 || margin < 0)
    throw std::invalid_argument("box size or margin out of range");

  SheetLayout layout;
  layout.margin = margin;
  std::int64_t sumOfHeights = 0;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    const SlotRecord& slot = slots[index];
    // A slot whose file has gone since it was loaded, or whose path now names
    // a folder or a device, is silently left out.
    if (!slot.source.isAvailable())
      continue;

    std::int32_t width = boxSize;
    std::int32_t height = boxSize;
    FitInBox(width, height, slot.sourceWidth, slot.sourceHeight);
    layout.placements.push_back({index, slot, width, height});
    layout.width = std::max(layout.width, width);
    sumOfHeights += height;
  }
  if (!layout.empty()) {
    const auto gaps = static_cast<std::int64_t>(layout.placements.size()) - 1;
    layout.height = sumOfHeights + gaps * margin;
  }
  return layout;
}

}  // namespace tavistry
