// The drawing pass of the sheet: per planned slot, decode at the coarsest JPEG
// scale that still covers the fitted size, stretch to exactly that size, draw
// it centred at the running top.
#include "sheet/SheetComposer.h"

#include <limits>
#include <new>
#include <string>
#include <utility>

#include "imaging/decode/Picture.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "sheet/SheetDrawing.h"

namespace tavistry {
namespace {

// Where the record says so, the loaded file must still be the one recorded:
// its size and its picture's size as they were. Throws ImagingError
// FileChanged otherwise.
void RequireAsRecorded(const Picture& picture, const SheetPlacement& placement) {
  if (!placement.recordedFileBytes)
    return;
  const auto described = [](std::uint64_t bytes, std::int32_t width, std::int32_t height) {
    return std::to_string(bytes) + " bytes, " + std::to_string(width) + " x " +
           std::to_string(height);
  };
  if (picture.fileBytes() != *placement.recordedFileBytes ||
      picture.width() != placement.sourceWidth || picture.height() != placement.sourceHeight) {
    throw ImagingError(
        "ファイル " + placement.path + " は大きさを読んだ後に変わりました",
        {ImagingFailure::FileChanged, PictureFormat::Unknown,
         "read as " +
             described(*placement.recordedFileBytes, placement.sourceWidth,
                       placement.sourceHeight) +
             ", now " + described(picture.fileBytes(), picture.width(), picture.height())});
  }
}

// Decodes the file (or the bytes held for it) again, straight into the
// planned size; the damage the decode went past goes to warnings. The picture
// object (with its open file) is gone when this returns, so only the scaled
// picture is alive while it is drawn.
Bitmap PreparePicture(const SheetPlacement& placement, DecodeReport& warnings) {
  Picture picture;
  if (placement.heldBytes) {
    picture.loadFromMemory(*placement.heldBytes, placement.orientation);
  } else {
    picture.loadFromFile(placement.path, placement.orientation);
  }
  RequireAsRecorded(picture, placement);
  Bitmap stretched = DecodeToSize(picture, placement.fittedWidth, placement.fittedHeight,
                                  SizeRule::Exact, placement.colours);
  warnings = picture.warnings();
  return stretched;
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

// Draws one planned picture at top, or records why it cannot be drawn; the
// damage its decode went past goes to the result's warnings. Returns whether
// it was drawn.
bool DrawPlacement(const SheetPlacement& placement, const SheetLayout& layout, std::int64_t top,
                   ComposedSheet& result) {
  const auto fail = [&](ImagingFault fault) {
    result.failures.push_back({placement.slotIndex, placement.path, std::move(fault)});
    return false;
  };
  DecodeReport report;
  try {
    Bitmap picture = PreparePicture(placement, report);
    // A picture that came back with no pixels (an empty file) keeps the
    // format it was decoded in; it draws nothing either way.
    if (!picture.empty()) {
      DrawPicture(result.sheet, picture, CentredColumn(layout.width, picture.width()),
                  static_cast<std::int32_t>(top));
    }
  } catch (const ImagingError& error) {
    return fail(error.fault());
  } catch (const std::bad_alloc&) {
    return fail(OutOfMemoryFault(placement.sourceWidth, placement.sourceHeight));
  } catch (const std::exception& error) {
    return fail({ImagingFailure::Unspecified, PictureFormat::Unknown, error.what()});
  }
  for (const DecodeWarning& warning : report.warnings())
    result.warnings.push_back({placement.slotIndex, placement.path, warning});
  if (report.colourWarning())
    result.warnings.push_back({placement.slotIndex, placement.path, *report.colourWarning()});
  return true;
}

}  // namespace

ComposedSheet DrawSheet(const SheetLayout& layout, const DrawProgress& progress) {
  ComposedSheet result{WhiteSheet(layout), {}, {}};
  std::int64_t top = 0;
  std::size_t done = 0;
  for (const SheetPlacement& placement : layout.placements) {
    if (DrawPlacement(placement, layout, top, result)) {
      // The planned height, which is what the stretched picture has; a file
      // whose picture has a zero side and so stays unscaled cannot push the
      // following pictures off the sheet.
      top += placement.fittedHeight + layout.margin;
    }
    if (progress)
      progress(++done);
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
