// The cores in the process's affinity mask on Windows, with the standard
// library's count of hardware threads where the mask cannot be read.
#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

#include "sheet/WorkerCount.h"

namespace tavistry {

std::size_t UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tavistry
