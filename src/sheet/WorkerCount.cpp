// Worker counts from the process's CPU affinity, with the standard library's
// count of hardware threads where the affinity cannot be read.
#include "sheet/WorkerCount.h"

#include <sched.h>

#include <algorithm>
#include <thread>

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

std::size_t WorkerCount(std::size_t requested, std::size_t pictures) {
  const std::size_t wanted = requested == 0 ? UsableCores() : requested;
  return std::max<std::size_t>(1, std::min(wanted, pictures));
}

}  // namespace tavistry
