// How the cores are shared among decodes: how many pictures decode at once,
// and how many threads the decoder of each may use inside one picture
// (libheif decodes a grid's tiles side by side). The one rule the window's
// slot loads, its confirm, the open dialog's preview pane and tavistry-sheet
// all follow.
#pragma once

#include <cstddef>

#include "imaging/pipeline/StretchPicture.h"
#include "sheet/WorkerCount.h"

namespace tavistry {

struct DecodeShare {
  std::size_t picturesAtOnce = 1;
  int threadsPerPicture = 1;
  // Every core, for a picture that may use what the others leave idle (the
  // costliest of a sheet's pictures).
  int threadsForCostliest = 1;
};

// The share for pictures pictures waiting to decode on cores cores: as many
// at once as requested (0: one per core), never more than there are pictures,
// and the cores left over given to each picture's decoder, so that together
// they keep every core busy without asking for more threads than cores.
DecodeShare ShareCores(std::size_t pictures, std::size_t requested = 0,
                       std::size_t cores = UsableCores());

// Whether a picture given threadsForPicture threads has its rows reduced on
// a thread beside its decode: only when it has a second core to spare.
RowThreads ReductionThreads(int threadsForPicture);

}  // namespace tavistry
