// Stretching a picture: streamed into the reduction where StretchBitmap would
// only reduce, the whole-bitmap way everywhere else, and also where the
// streamed reduction cannot have its work memory, so that the result is always
// StretchBitmap's. The way is chosen before the first row is decoded, so that
// each picture is decoded once and the damage it goes past is counted once.
#include "imaging/pipeline/StretchPicture.h"

#include <optional>
#include <utility>

#include "imaging/bitmap/StoppableRows.h"
#include "imaging/pipeline/RowsOnSecondThread.h"
#include "imaging/resample/StreamedReduction.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

Bitmap CopyAndStretch(Picture& picture, std::int32_t width, std::int32_t height) {
  Bitmap bitmap;
  picture.copyTo(bitmap);
  StretchBitmap(&bitmap, width, height);
  return bitmap;
}

// The streamed reduction of the picture at its reported size, its work memory
// set aside; nothing where that memory cannot be had.
std::optional<StreamedReduction> ReductionFor(const Picture& picture, std::int32_t width,
                                              std::int32_t height,
                                              std::pmr::memory_resource& workMemory) {
  try {
    return std::make_optional<StreamedReduction>(picture.width(), picture.height(), width, height,
                                                 workMemory);
  } catch (const StreamedReduction::NoWorkMemory&) {
    // StretchBitmap resizes without resampling where it has no work memory.
    return std::nullopt;
  }
}

void StreamRows(Picture& picture, RowSink& sink, RowThreads threads) {
  if (threads == RowThreads::One) {
    picture.streamTo(sink);
    return;
  }
  RowsOnSecondThread handOver(sink);
  picture.streamTo(handOver);
  handOver.finish();
}

}  // namespace

Bitmap StretchPicture(Picture& picture, std::int32_t width, std::int32_t height,
                      std::pmr::memory_resource& workMemory, std::stop_token stop,
                      RowThreads threads) {
  ThrowIfStopped(stop);
  if (CanStreamReduction(picture.width(), picture.height(), width, height)) {
    if (std::optional<StreamedReduction> reduction =
            ReductionFor(picture, width, height, workMemory)) {
      StoppableRows rows(*reduction, std::move(stop));
      StreamRows(picture, rows, threads);
      return reduction->take();
    }
  }
  return CopyAndStretch(picture, width, height);
}

}  // namespace tavistry
