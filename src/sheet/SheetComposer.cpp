// The drawing pass of the sheet: per planned slot, decode at the coarsest JPEG
// scale that still covers the fitted size, stretch to exactly that size, draw
// it centred at the running top.
#include "sheet/SheetComposer.h"

#include <limits>
#include <new>

#include "imaging/decode/Picture.h"
#include "imaging/fitting/Fitting.h"
#include "imaging/pipeline/StretchPicture.h"
#include "sheet/SheetDrawing.h"

namespace tavistry {
namespace {

// Decodes the file again, straight into the planned size. The picture object
// (with its file data) is gone when this returns, so only the scaled picture
// is alive while it is drawn.
Bitmap PreparePicture(const SheetPlacement& placement) {
  Picture picture;
  picture.loadFromFile(placement.path);
  ChooseJpegScale(picture, placement.fittedWidth, placement.fittedHeight);
  return StretchPicture(picture, placement.fittedWidth, placement.fittedHeight);
}

// Centres the picture; when the white left over is odd, the right-hand strip
// gets the extra column.
std::int32_t CentredColumn(std::int32_t sheetWidth, std::int32_t pictureWidth) {
  return (sheetWidth - pictureWidth) / 2;
}

Bitmap WhiteSheet(const SheetLayout& layout) {
  if (layout.height > std::numeric_limits<std::int32_t>::max())
    throw std::bad_alloc();
  return Bitmap(layout.width, static_cast<std::int32_t>(layout.height), PixelFormat::Bgr24,
                Bitmap::Fill::White);
}

}  // namespace

ComposedSheet DrawSheet(const SheetLayout& layout) {
  ComposedSheet result{WhiteSheet(layout), {}};
  std::int64_t top = 0;
  for (const SheetPlacement& placement : layout.placements) {
    try {
      Bitmap picture = PreparePicture(placement);
      // A picture that came back with no pixels (an empty file) keeps the
      // format it was decoded in; it draws nothing either way.
      if (!picture.empty()) {
        DrawPicture(result.sheet, picture, CentredColumn(layout.width, picture.width()),
                    static_cast<std::int32_t>(top));
      }
    } catch (const std::bad_alloc&) {
      result.failures.push_back({placement.slotIndex, placement.path, "out of memory"});
      continue;
    } catch (const std::exception& error) {
      result.failures.push_back({placement.slotIndex, placement.path, error.what()});
      continue;
    }
    // The planned height, which is what the stretched picture has; a file whose
    // picture has a zero side and so stays unscaled cannot push the following
    // pictures off the sheet.
    top += placement.fittedHeight + layout.margin;
  }
  return result;
}

std::optional<ComposedSheet> ComposeSheet(std::span<const SlotRecord> slots, std::int32_t boxSize,
                                          std::int32_t margin) {
  const SheetLayout layout = PlanSheet(slots, boxSize, margin);
  if (layout.empty())
    return std::nullopt;
  return DrawSheet(layout);
}

}  // namespace tavistry
