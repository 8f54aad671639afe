// Worker counts: as many as asked, or one per usable core, never more than
// there are pictures.
#include "sheet/WorkerCount.h"

#include <algorithm>

namespace tavistry {

std::size_t WorkerCount(std::size_t requested, std::size_t pictures) {
  const std::size_t wanted = requested == 0 ? UsableCores() : requested;
  return std::max<std::size_t>(1, std::min(wanted, pictures));
}

}  // namespace tavistry
