// The memory available now, as Windows counts it: the physical memory
// GlobalMemoryStatusEx reports as available (free and standby pages).
#include <windows.h>

#include <limits>

#include "imaging/format/DecodeBudget.h"

namespace tavistry {

std::uint64_t AvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status))
    return std::numeric_limits<std::uint64_t>::max();
  return status.ullAvailPhys;
}

}  // namespace tavistry
