// The drawing pass of the sheet: per planned slot, decode at the coarsest JPEG
// scale that still covers the fitted size and stretch to exactly that size (on
// the workers, within the shared memory), then draw it centred at the running
// top (on the calling thread, in slot order).
#include "sheet/SheetComposer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "imaging/bitmap/StoppableRows.h"
#include "imaging/decode/Picture.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "sheet/DecodeCost.h"
#include "sheet/DecodeReservation.h"
#include "sheet/DecodeSharing.h"
#include "sheet/OrderedWork.h"
#include "sheet/SharedBudget.h"
#include "sheet/SheetDrawing.h"

namespace tavistry {
namespace {

constexpr std::uint8_t kWhiteByte = 0xFF;

// One planned picture between its decode and its drawing.
struct PreparedPicture {
  enum class Outcome { Decoded, Failed, Stopped };
  Outcome outcome = Outcome::Failed;
  Bitmap fitted;          // Decoded: at the planned size
  DecodeReport warnings;  // Decoded: the damage its decode went past
  ImagingFault fault;     // Failed
};

// The size of the file a placement decodes, for its reservation: as recorded
// when the slot was loaded, so the file is not asked again; 0 when it cannot
// be told, and the decode then says why.
std::uint64_t FileBytesOf(const SheetPlacement& placement) {
  const SlotRecord& slot = placement.slot;
  return slot.recordedFileBytes ? *slot.recordedFileBytes : slot.source.byteCount();
}

// Where the record says so, the loaded file must still be the one recorded:
// its size and its picture's size as they were. Throws ImagingError
// FileChanged otherwise.
void RequireAsRecorded(const Picture& picture, const SlotRecord& slot) {
  if (!slot.recordedFileBytes)
    return;
  const auto described = [](std::uint64_t bytes, std::int32_t width, std::int32_t height) {
    return std::to_string(bytes) + " bytes, " + std::to_string(width) + " x " +
           std::to_string(height);
  };
  if (picture.fileBytes() != *slot.recordedFileBytes || picture.width() != slot.sourceWidth ||
      picture.height() != slot.sourceHeight) {
    ImagingFault fault(
        ImagingFailure::FileChanged, PictureFormat::Unknown,
        "read as " + described(*slot.recordedFileBytes, slot.sourceWidth, slot.sourceHeight) +
            ", now " + described(picture.fileBytes(), picture.width(), picture.height()));
    fault.file = slot.source.name();
    fault.check = FailedCheck::SizeSinceRecorded;
    throw ImagingError(std::move(fault));
  }
}

// Decodes the file (or the bytes held for it) again, straight into the
// planned size. The picture object (with its file data) is gone when this
// returns, so only the scaled picture is held until it is drawn.
Bitmap DecodePlacement(const SheetPlacement& placement, int decoderThreads, DecodeReport& warnings,
                       const std::stop_token& stop, RowThreads threads) {
  Picture picture;
  picture.setDecoderThreads(decoderThreads);
  placement.slot.source.loadInto(picture, placement.slot.orientation);
  RequireAsRecorded(picture, placement.slot);
  Bitmap stretched =
      DecodeToSize(picture, placement.fittedWidth, placement.fittedHeight, SizeRule::Exact,
                   placement.slot.colours, *std::pmr::new_delete_resource(), stop, threads);
  warnings = picture.warnings();
  return stretched;
}

PreparedPicture Failed(ImagingFault fault) {
  PreparedPicture failed;
  failed.outcome = PreparedPicture::Outcome::Failed;
  failed.fault = std::move(fault);
  return failed;
}

// A picture given up because it was no longer wanted. It is never drawn nor
// reported: only pictures after a reported failure are stopped.
PreparedPicture Stopped() {
  PreparedPicture stopped;
  stopped.outcome = PreparedPicture::Outcome::Stopped;
  stopped.fault = {ImagingFailure::Unspecified, PictureFormat::Unknown, DecodeStopped().what()};
  return stopped;
}

// The failure of a picture as the command line reports it: an ImagingError's
// fault, out of memory for the recorded size, or any other error's message.
ImagingFault FaultOf(const std::exception_ptr& error, const SheetPlacement& placement) {
  try {
    std::rethrow_exception(error);
  } catch (const ImagingError& imaging) {
    return imaging.fault();
  } catch (const std::bad_alloc&) {
    return OutOfMemoryFault(placement.slot.sourceWidth, placement.slot.sourceHeight);
  } catch (const std::exception& other) {
    return {ImagingFailure::Unspecified, PictureFormat::Unknown, other.what()};
  }
}

// Waits for the picture's share of the memory, then decodes it; a stop
// requested meanwhile gives up without a fault.
PreparedPicture Prepare(const SheetPlacement& placement, int decoderThreads, SharedBudget& memory,
                        const std::stop_token& stop, RowThreads threads) {
  PreparedPicture prepared;
  try {
    const std::uint64_t reservation =
        DecodeReservation(FileBytesOf(placement), placement.slot.sourceWidth,
                          placement.slot.sourceHeight, memory.total());
    const std::optional<SharedBudget::Reservation> held = memory.reserve(reservation, stop);
    if (!held)
      return Stopped();
    prepared.fitted = DecodePlacement(placement, decoderThreads, prepared.warnings, stop, threads);
    prepared.outcome = PreparedPicture::Outcome::Decoded;
  } catch (const DecodeStopped&) {
    return Stopped();
  } catch (...) {
    return Failed(FaultOf(std::current_exception(), placement));
  }
  return prepared;
}

// Centres the picture; when the white left over is odd, the right-hand strip
// gets the extra column.
std::int32_t CentredColumn(std::int32_t sheetWidth, std::int32_t pictureWidth) {
  return (sheetWidth - pictureWidth) / 2;
}

// The sheet's memory, set aside before any decode but not yet written: it is
// whitened band by band as the pictures are drawn, so that its pages take no
// memory while the decodes, which need the most, are running.
Bitmap UnpaintedSheet(const SheetLayout& layout) {
  if (layout.height > std::numeric_limits<std::int32_t>::max())
    throw std::bad_alloc();
  return Bitmap(layout.width, static_cast<std::int32_t>(layout.height), PixelFormat::Bgr24,
                Bitmap::Fill::Uninitialised);
}

// Draws the prepared pictures in slot order, each at the running top; a
// picture that failed (or whose drawing fails) is reported and takes no room.
// What no picture covers is white.
class SheetPainter {
 public:
  explicit SheetPainter(const SheetLayout& layout)
      : layout_(layout), result_{UnpaintedSheet(layout), {}, {}} {}

  // Returns whether the picture was drawn.
  bool draw(const SheetPlacement& placement, PreparedPicture prepared) {
    if (prepared.outcome == PreparedPicture::Outcome::Decoded) {
      try {
        // A picture that came back with no pixels (an empty file) keeps the
        // format it was decoded in; it draws nothing either way.
        if (!prepared.fitted.empty()) {
          whitenRowsBefore(top_ + prepared.fitted.height());
          DrawPicture(result_.sheet, prepared.fitted,
                      CentredColumn(layout_.width, prepared.fitted.width()),
                      static_cast<std::int32_t>(top_));
        }
      } catch (...) {
        prepared = Failed(FaultOf(std::current_exception(), placement));
      }
    }
    if (prepared.outcome != PreparedPicture::Outcome::Decoded) {
      result_.failures.push_back(
          {placement.slotIndex, placement.slot.source.name(), std::move(prepared.fault)});
      return false;
    }
    for (const DecodeWarning& warning : prepared.warnings.warnings())
      result_.warnings.push_back({placement.slotIndex, placement.slot.source.name(), warning});
    if (prepared.warnings.colourWarning()) {
      result_.warnings.push_back(
          {placement.slotIndex, placement.slot.source.name(), *prepared.warnings.colourWarning()});
    }
    // The planned height, which is what the stretched picture has; a file whose
    // picture has a zero side and so stays unscaled cannot push the following
    // pictures off the sheet.
    top_ += placement.fittedHeight + layout_.margin;
    return true;
  }

  ComposedSheet take() {
    whitenRowsBefore(result_.sheet.height());
    return std::move(result_);
  }

 private:
  // Whitens the rows from the first not yet white up to end (at most the
  // sheet's height): a picture is drawn on white, its transparent pixels
  // left as they are.
  void whitenRowsBefore(std::int64_t end) {
    if (result_.sheet.empty())
      return;  // no pixels: a sheet of pictures with a zero side
    const std::int32_t last =
        static_cast<std::int32_t>(std::min<std::int64_t>(end, result_.sheet.height()));
    for (; whiteRows_ < last; ++whiteRows_)
      std::memset(result_.sheet.row(whiteRows_), kWhiteByte, result_.sheet.stride());
  }

  const SheetLayout& layout_;
  ComposedSheet result_;
  std::int64_t top_ = 0;
  std::int32_t whiteRows_ = 0;  // rows above it are white or drawn on
};

std::vector<double> ExpectedCosts(const std::vector<SheetPlacement>& placements) {
  std::vector<double> costs;
  costs.reserve(placements.size());
  for (const SheetPlacement& placement : placements)
    costs.push_back(ExpectedDecodeCost(placement, FileBytesOf(placement)));
  return costs;
}

struct PictureThreads {
  int decoder = 1;
  RowThreads rows = RowThreads::One;
};

// The threads of each picture (by position). The pictures start costliest
// first, so that the cheap ones fill the gaps at the end. Where there are two
// cores, the first and the last one started reduce their rows beside their
// decodes, taking up what the other workers leave idle: the first once the
// cheaper pictures are done, the last while the others run out of pictures.
// The first may also give its decoder every core when it alone would outlast
// the rest: extra decoder threads cost processor time (a HEIC's tiles), so
// they are given only where a core would otherwise idle.
std::vector<PictureThreads> ThreadsOfPictures(std::span<const double> costs,
                                              std::span<const std::size_t> makingOrder,
                                              const DecodeShare& share, bool twoCores) {
  std::vector<PictureThreads> threads(costs.size(), {share.threadsPerPicture, RowThreads::One});
  if (makingOrder.empty() || !twoCores)
    return threads;
  const std::size_t first = makingOrder.front();
  threads[first].rows = RowThreads::Two;
  threads[makingOrder.back()].rows = RowThreads::Two;
  if (OutlastsTheOthers(costs, first, share.picturesAtOnce))
    threads[first].decoder = std::max(share.threadsPerPicture, share.threadsForCostliest);
  return threads;
}

}  // namespace

ComposedSheet DrawSheet(const SheetLayout& layout, const DrawOptions& options) {
  SheetPainter painter(layout);
  const std::vector<SheetPlacement>& placements = layout.placements;
  SharedBudget memory(options.sharedMemory ? *options.sharedMemory : AvailableMemory());
  std::vector<PreparedPicture> prepared(placements.size());
  const DecodeShare share = ShareCores(placements.size(), options.threads);
  const std::vector<double> costs = ExpectedCosts(placements);
  std::vector<std::size_t> makingOrder = CostliestFirst(costs);
  const bool twoCores = WorkerCount(options.threads, 2) >= 2;
  const std::vector<PictureThreads> threads =
      ThreadsOfPictures(costs, makingOrder, share, twoCores);
  OrderedWork work(placements.size(), share.picturesAtOnce, std::move(makingOrder));
  const bool stopAtFailure = options.stopAtFirstFailure;
  work.run(
      [&](std::size_t index, const std::stop_token& stop) {
        prepared[index] =
            Prepare(placements[index], threads[index].decoder, memory, stop, threads[index].rows);
        // Pictures before a failed one go on, so the first failure in slot
        // order is always found.
        if (stopAtFailure && prepared[index].outcome == PreparedPicture::Outcome::Failed)
          work.stopAfter(index);
      },
      [&](std::size_t index) {
        const bool drawn = painter.draw(placements[index], std::move(prepared[index]));
        if (options.progress)
          options.progress(index + 1);
        return drawn || !stopAtFailure;
      });
  return painter.take();
}

std::optional<ComposedSheet> ComposeSheet(std::span<const SlotRecord> slots, std::int32_t boxSize,
                                          std::int32_t margin, const DrawOptions& options) {
  const SheetLayout layout = PlanSheet(slots, boxSize, margin);
  if (layout.empty())
    return std::nullopt;
  return DrawSheet(layout, options);
}

}  // namespace tavistry
