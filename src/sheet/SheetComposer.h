// Building the sheet: the planned pictures decoded again, a few side by side,
// each scaled to its fitted size, then drawn centred on white in their order,
// top to bottom, with the margin between them.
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

// How the pictures of a sheet are decoded.
struct DrawOptions {
  // Pictures decoded at once: 0 for one per usable core (ShareCores, which
  // also gives each picture's decoder the cores left over). 1 decodes them
  // one after another on the calling thread; any other number gives the same
  // sheet, failures and warnings.
  std::size_t threads = 0;
  // The command line's way: the first picture (in slot order) that fails ends
  // the drawing; the pictures after it are stopped, and neither their
  // failures nor their warnings are reported. The window's way (false) draws
  // every picture that can be drawn.
  bool stopAtFirstFailure = false;
  // The memory the decodes in flight share (SharedBudget); nothing for what
  // is available when the drawing starts (AvailableMemory).
  std::optional<std::uint64_t> sharedMemory;
  // Told after each planned picture is drawn (or fails), in slot order.
  DrawProgress progress;
};

// Draws the planned pictures onto a new white sheet of the layout's size. A
// picture that fails is left out without moving the following ones down, so
// the sheet keeps its planned size with white left at the bottom. The
// pictures are decoded by options.threads workers, each decode holding its
// reservation of the shared memory (DecodeReservation) while it runs; between
// decode and drawing only fitted pictures are held, a few at most. Throws
// std::bad_alloc when the sheet itself cannot be had (also for a layout taller
// than a Bitmap can be).
ComposedSheet DrawSheet(const SheetLayout& layout, const DrawOptions& options = {});

// Plans and draws in one step; no sheet when no slot takes part.
std::optional<ComposedSheet> ComposeSheet(std::span<const SlotRecord> slots, std::int32_t boxSize,
                                          std::int32_t margin, const DrawOptions& options = {});

}  // namespace tavistry
