// Work memory that refuses allocations on purpose, so that the out-of-memory
// paths of the resampling can be reached without asking the system for an
// absurd amount.
#pragma once

#include <memory_resource>
#include <new>

namespace tavistry::test {

// Refuses the allocation numbered failAt (0 = the first) and every one after it.
class RefusingMemory : public std::pmr::memory_resource {
 public:
  explicit RefusingMemory(int failAt) : failAt_(failAt) {}

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (count_++ >= failAt_)
      throw std::bad_alloc();
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  int failAt_;
  int count_ = 0;
};

}  // namespace tavistry::test
