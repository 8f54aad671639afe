// The cores divided between pictures first and a picture's decoder second:
// pictures decode independently and scale almost perfectly side by side,
// while a decoder's threads share one picture's work (a grid's tiles) with
// some waiting at its end.
#include "sheet/DecodeSharing.h"

#include <algorithm>

namespace tavistry {

DecodeShare ShareCores(std::size_t pictures, std::size_t requested, std::size_t cores) {
  DecodeShare share;
  share.picturesAtOnce = WorkerCount(requested, pictures);
  const std::size_t usable = std::max<std::size_t>(1, cores);
  share.threadsPerPicture =
      static_cast<int>(std::max<std::size_t>(1, usable / share.picturesAtOnce));
  share.threadsForCostliest = static_cast<int>(usable);
  return share;
}

RowThreads ReductionThreads(int threadsForPicture) {
  return threadsForPicture >= 2 ? RowThreads::Two : RowThreads::One;
}

}  // namespace tavistry
