// Large buffers on Windows: plain allocations. Large pages there need a
// privilege that ordinary users lack, so there is no hint worth giving.
#include <new>

#include "imaging/bitmap/LargeBuffer.h"

namespace tavistry {

void* AllocateLargeBuffer(std::size_t bytes) {
  return ::operator new(bytes);
}

void FreeLargeBuffer(void* buffer, std::size_t /*bytes*/) noexcept {
  ::operator delete(buffer);
}

}  // namespace tavistry
