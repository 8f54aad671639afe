// Large buffers for bitmap pixels and file bytes: from 2 MiB on they sit on
// huge pages, so that filling and releasing a camera-sized buffer costs a
// handful of page faults instead of thousands; growth of a vector through the
// allocator leaves new elements uninitialised (a read or decode fills them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace tavistry {

// Allocates like operator new, but from kHugePageBytes on aligned to and
// advised as transparent huge pages; value-initialisation is skipped.
template <class T>
struct LargeBufferAllocator {
  using value_type = T;

  LargeBufferAllocator() noexcept = default;
  template <class U>
  LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

  T* allocate(std::size_t count);
  void deallocate(T* pointer, std::size_t count) noexcept;

  // Growth default-initialises: bytes stay as they are until written.
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const LargeBufferAllocator&, const LargeBufferAllocator&) = default;
};

// The raw allocation behind LargeBufferAllocator and Bitmap's pixels; throws
// std::bad_alloc. A buffer is freed with the byte count it was allocated with.
void* AllocateLargeBuffer(std::size_t bytes);
void FreeLargeBuffer(void* buffer, std::size_t bytes) noexcept;

template <class T>
T* LargeBufferAllocator<T>::allocate(std::size_t count) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T))
    throw std::bad_alloc();
  return static_cast<T*>(AllocateLargeBuffer(count * sizeof(T)));
}

template <class T>
void LargeBufferAllocator<T>::deallocate(T* pointer, std::size_t count) noexcept {
  FreeLargeBuffer(pointer, count * sizeof(T));
}

}  // namespace tavistry
