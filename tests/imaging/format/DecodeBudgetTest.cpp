// The decode budget: what a file of a given size may take, between the floor
// that any file has and the memory available.
#include "imaging/format/DecodeBudget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tavistry {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kPlenty = std::uint64_t{1} << 50;

TEST(DecodeBudget, ScalesWithTheFileBetweenTheFloorAndTheAvailableMemory) {
  struct Case {
    std::uint64_t fileBytes, available, budget;
  };
  const Case cases[] = {
      {0, kPlenty, 64 * kMiB},    // any file may have the floor
      {300, kPlenty, 64 * kMiB},  // a few header bytes claiming 65500 x 65500 get no more
      {64 * 1024, kPlenty, 64 * kMiB},
      {64 * 1024 + 1, kPlenty, 64 * kMiB + 1024},
      // A 17000 x 11336 progressive 4:4:4 photograph of 124 MB needs 1.16 GB
      // of coefficients: far less than its budget.
      {124 * kMiB, kPlenty, 124 * kGiB},
      {124 * kMiB, 8 * kGiB, 8 * kGiB},  // never more than is available
      {300, 10 * kMiB, 10 * kMiB},
      {std::numeric_limits<std::uint64_t>::max() / 512, kPlenty, kPlenty},  // no overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeBudget(c.fileBytes, c.available), c.budget)
        << c.fileBytes << " bytes, " << c.available << " available";
  }
}

TEST(DecodeBudget, AvailableMemoryIsReadFromTheSystem) {
  EXPECT_GT(AvailableMemory(), 0u);
  EXPECT_LE(DecodeBudget(0), AvailableMemory() + 64 * kMiB);
}

}  // namespace
}  // namespace tavistry
