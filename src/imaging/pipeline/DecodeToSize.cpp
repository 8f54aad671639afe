// The fitted-picture chain written once: the decode scale is chosen from the
// size asked for, before any fitting, so that a box and a planned size each
// pick the scale their caller always picked; the colours are converted last,
// on the fitted pixels.
#include "imaging/pipeline/DecodeToSize.h"

#include <utility>

#include "imaging/bitmap/StoppableRows.h"
#include "imaging/pipeline/ChooseJpegScale.h"
#include "imaging/pipeline/FitInBox.h"
#include "imaging/pipeline/StretchPicture.h"

namespace tavistry {
namespace {

Bitmap FittedPicture(Picture& picture, std::int32_t width, std::int32_t height, SizeRule rule,
                     std::pmr::memory_resource& workMemory, std::stop_token stop,
                     RowThreads threads) {
  ChooseJpegScale(picture, width, height);
  // The size the picture reports at the chosen scale is the size it decodes to.
  if (rule == SizeRule::FitIntoBox && !FitInBox(width, height, picture.width(), picture.height())) {
    ThrowIfStopped(stop);
    Bitmap asDecoded;
    picture.copyTo(asDecoded);
    return asDecoded;
  }
  return StretchPicture(picture, width, height, workMemory, std::move(stop), threads);
}

}  // namespace

Bitmap DecodeToSize(Picture& picture, std::int32_t width, std::int32_t height, SizeRule rule,
                    ColourUse colours, std::pmr::memory_resource& workMemory,
                    std::stop_token stop, RowThreads threads) {
  Bitmap fitted =
      FittedPicture(picture, width, height, rule, workMemory, std::move(stop), threads);
  if (colours == ColourUse::ToSrgb)
    ApplyColourPlan(picture.colourPlan(), fitted);
  return fitted;
}

}  // namespace tavistry
