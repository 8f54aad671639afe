// The replaced global operator new and delete behind AllocationCeiling: malloc
// and free, every form of both, so that no memory is ever given by one
// allocator and returned to another (the sanitizers' own operators included).
#include "support/AllocationCeiling.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace tavistry::test {
namespace {

std::atomic<std::size_t> gCeiling{std::numeric_limits<std::size_t>::max()};

// The memory, or null when it is refused or the system has none.
void* TryAllocate(std::size_t bytes) noexcept {
  if (bytes >= gCeiling.load(std::memory_order_relaxed))
    return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* Allocate(std::size_t bytes) {
  if (void* memory = TryAllocate(bytes))
    return memory;
  throw std::bad_alloc();
}

}  // namespace

AllocationCeiling::AllocationCeiling(std::size_t ceiling) {
  gCeiling = ceiling;
}

AllocationCeiling::~AllocationCeiling() {
  gCeiling = std::numeric_limits<std::size_t>::max();
}

}  // namespace tavistry::test

void* operator new(std::size_t bytes) {
  return tavistry::test::Allocate(bytes);
}
void* operator new[](std::size_t bytes) {
  return tavistry::test::Allocate(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return tavistry::test::TryAllocate(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return tavistry::test::TryAllocate(bytes);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
