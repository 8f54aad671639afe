// Allocations refused on purpose, so that the out-of-memory paths inside the
// codec libraries' callbacks can be reached without asking the system for an
// absurd amount. Only a test program that compiles AllocationCeiling.cpp in
// (it replaces the global operator new and delete) can use it; the support
// library leaves it out so that no other program loses the sanitizers' own
// operator new.
#pragma once

#include <cstddef>

namespace tavistry::test {

// While one lives, operator new refuses every allocation of ceiling bytes or
// more (std::bad_alloc, or null for the nothrow forms). One at a time.
class AllocationCeiling {
 public:
  explicit AllocationCeiling(std::size_t ceiling);
  ~AllocationCeiling();
  AllocationCeiling(const AllocationCeiling&) = delete;
  AllocationCeiling& operator=(const AllocationCeiling&) = delete;
};

}  // namespace tavistry::test
