// Large buffers for pixels and file contents. Fresh memory is mapped page by
// page on first touch; for a 10 MB photograph that is thousands of page faults,
// which cost more than the bytes themselves. Huge pages make it a handful.
#include "imaging/bitmap/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace tavistry {
namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;  // x86-64's transparent huge page

bool UsesHugePages(std::size_t bytes) {
  return bytes >= kHugePageBytes;
}

}  // namespace

void* AllocateLargeBuffer(std::size_t bytes) {
  if (!UsesHugePages(bytes))
    return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  if (rounded < bytes)
    throw std::bad_alloc();
  void* buffer = std::aligned_alloc(kHugePageBytes, rounded);
  if (buffer == nullptr)
    throw std::bad_alloc();
  ::madvise(buffer, rounded, MADV_HUGEPAGE);  // a hint: without it, ordinary pages serve
  return buffer;
}

void FreeLargeBuffer(void* buffer, std::size_t bytes) noexcept {
  if (UsesHugePages(bytes)) {
    std::free(buffer);
  } else {
    ::operator delete(buffer);
  }
}

}  // namespace tavistry
