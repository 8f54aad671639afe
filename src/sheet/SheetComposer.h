// Building the sheet: the planned pictures decoded again one at a time, each
// scaled to its fitted size and drawn centred on white, top to bottom, with the
// margin between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/Bitmap.h"
#include "imaging/format/DecodeReport.h"
#include "sheet/SheetLayout.h"
#include "sheet/SlotPicture.h"

namespace tavistry {

// A planned picture that could not be decoded, scaled or drawn. The window
// ignores these (the slot just leaves a white band at the bottom); the command
// line reports them.
struct SlotFailure {
  std::size_t slotIndex = 0;
  std::string path;
  // What went wrong: an ImagingError's fault; OutOfMemory with the recorded
  // size when memory ran out; Unspecified with the error's own message as the
  // detail for any other error.
  ImagingFault fault;
};

// Damage that the decode of a drawn picture went past, or its colour
// description set aside (its colours drawn as stored). The window ignores
// these too; the command line warns about them.
struct SlotWarning {
  std::size_t slotIndex = 0;
  std::string path;
  std::variant<DecodeWarning, ColourWarning> warning;
};

struct ComposedSheet {
  Bitmap sheet;                       // 24 bits per pixel, layout.width x layout.height
  std::vector<SlotFailure> failures;  // in slot order
  std::vector<SlotWarning> warnings;  // in slot order, of the pictures drawn; a picture's
                                      // colour warning after its decode warnings
};

// Told how many of the planned pictures are drawn (or failed) so far, after
// each one.
using DrawProgress = std::function<void(std::size_t done)>;

// Draws the planned pictures onto a new white sheet of the layout's size. A
// picture that fails is left out without moving the following ones down, so
// the sheet keeps its planned size with white left at the bottom. At most one
// decoded picture is held at a time. Throws std::bad_alloc when the sheet
// itself cannot be had (also for a layout taller than a Bitmap can be).
ComposedSheet DrawSheet(const SheetLayout& layout, const DrawProgress& progress = {});

// Plans and draws in one step; no sheet when no slot takes part.
std::optional<ComposedSheet> ComposeSheet(std::span<const SlotRecord> slots, std::int32_t boxSize,
                                          std::int32_t margin);

}  // namespace tavistry
