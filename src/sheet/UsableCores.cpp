// The cores in the process's CPU affinity, with the standard library's count
// of hardware threads where the affinity cannot be read.
#include <sched.h>

#include <algorithm>
#include <thread>

#include "sheet/WorkerCount.h"

namespace tavistry {

std::size_t UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) {
    const int count = CPU_COUNT(&cores);
    if (count > 0)
      return static_cast<std::size_t>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tavistry
