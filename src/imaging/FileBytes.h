// The in-memory copy of a file: a byte vector whose growth leaves new bytes
// uninitialised (a read fills them anyway) and whose large buffers ask for
// huge pages, so that reading a camera file costs no memset and few faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace tavistry {

// Allocates like operator new, but from kHugePageBytes on aligned to and
// advised as transparent huge pages; value-initialisation is skipped.
template <class T>
struct FileBufferAllocator {
  using value_type = T;

  FileBufferAllocator() noexcept = default;
  template <class U>
  FileBufferAllocator(const FileBufferAllocator<U>&) noexcept {}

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

  friend bool operator==(const FileBufferAllocator&, const FileBufferAllocator&) = default;
};

using FileBytes = std::vector<std::uint8_t, FileBufferAllocator<std::uint8_t>>;

// The raw allocation behind FileBufferAllocator; throws std::bad_alloc.
void* AllocateFileBuffer(std::size_t bytes);
void FreeFileBuffer(void* buffer, std::size_t bytes) noexcept;

template <class T>
T* FileBufferAllocator<T>::allocate(std::size_t count) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T))
    throw std::bad_alloc();
  return static_cast<T*>(AllocateFileBuffer(count * sizeof(T)));
}

template <class T>
void FileBufferAllocator<T>::deallocate(T* pointer, std::size_t count) noexcept {
  FreeFileBuffer(pointer, count * sizeof(T));
}

}  // namespace tavistry
