// The memory available now, as Linux counts it: MemAvailable in /proc/meminfo
// (free memory and what the page cache would give back), else the free pages.
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>

#include "imaging/format/DecodeBudget.h"

namespace tavistry {
namespace {

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

std::uint64_t MemAvailableFromProc() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:")
      return kilobytes * 1024;
  }
  return kUnknown;
}

}  // namespace

std::uint64_t AvailableMemory() {
  const std::uint64_t available = MemAvailableFromProc();
  if (available != kUnknown)
    return available;
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageBytes = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageBytes <= 0)
    return kUnknown;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes);
}

}  // namespace tavistry
