// The --max-size search against exhaustive search: for every limit the quality
// found fits and the next one up does not, on made-up size curves with dips
// and on the real encoder's sizes for small sheets, within its encode budget.
#include "cli/output/QualitySearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "imaging/jpeg/JpegWriter.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

// Data for every quality 0 to 100, looked up instead of encoded again, with a
// count of the lookups the search makes.
class PrecomputedEncoder {
 public:
  explicit PrecomputedEncoder(std::vector<std::vector<std::uint8_t>> byQuality)
      : byQuality_(std::move(byQuality)) {}

  EncodeAtQuality Encoder() {
    return [this](int quality) {
      ++calls_;
      return byQuality_.at(static_cast<std::size_t>(quality));
    };
  }
  std::size_t SizeAt(int quality) const {
    return byQuality_[static_cast<std::size_t>(quality)].size();
  }
  int calls() const { return calls_; }
  void ResetCalls() { calls_ = 0; }

 private:
  std::vector<std::vector<std::uint8_t>> byQuality_;
  int calls_ = 0;
};

int EncodeBudget(int maxQuality) {
  int halvings = 0;
  while ((1 << halvings) < maxQuality + 1)
    ++halvings;
  return 1 + halvings;
}

bool SizesNeverShrink(const PrecomputedEncoder& sizes, int maxQuality) {
  for (int q = 1; q <= maxQuality; ++q) {
    if (sizes.SizeAt(q) < sizes.SizeAt(q - 1))
      return false;
  }
  return true;
}

// Checks the search's promise for one limit and ceiling against every size.
void ExpectPromiseKept(PrecomputedEncoder& sizes, std::uint64_t maxBytes, int maxQuality,
                       const std::vector<std::vector<std::uint8_t>>& byQuality) {
  SCOPED_TRACE("limit " + std::to_string(maxBytes) + ", ceiling " + std::to_string(maxQuality));
  sizes.ResetCalls();
  const QualityEncoding found = FindQualityWithin(maxBytes, maxQuality, sizes.Encoder());
  EXPECT_LE(sizes.calls(), EncodeBudget(maxQuality));
  ASSERT_GE(found.quality, 0);
  ASSERT_LE(found.quality, maxQuality);
  EXPECT_TRUE(found.data == byQuality[static_cast<std::size_t>(found.quality)]);

  int highestFitting = -1;  // by exhaustive search
  for (int q = 0; q <= maxQuality; ++q) {
    if (sizes.SizeAt(q) <= maxBytes)
      highestFitting = q;
  }
  if (found.data.size() > maxBytes) {
    EXPECT_EQ(found.quality, 0);
    return;
  }
  if (found.quality < maxQuality) {
    EXPECT_GT(sizes.SizeAt(found.quality + 1), maxBytes);
  }
  if (SizesNeverShrink(sizes, maxQuality)) {
    EXPECT_EQ(found.quality, highestFitting);
  }
}

// Every limit at which the answer can change: each size, one byte less, and
// beyond both ends.
std::vector<std::uint64_t> LimitsAround(const PrecomputedEncoder& sizes) {
  std::vector<std::uint64_t> limits = {1};
  for (int q = 0; q <= kMaxJpegQuality; ++q) {
    limits.push_back(sizes.SizeAt(q) - 1);
    limits.push_back(sizes.SizeAt(q));
  }
  limits.push_back(*std::max_element(limits.begin(), limits.end()) + 1);
  return limits;
}

void ExpectPromiseKeptEverywhere(const std::vector<std::vector<std::uint8_t>>& byQuality) {
  PrecomputedEncoder sizes(byQuality);
  for (const int maxQuality : {100, 85, 37, 2, 1, 0}) {
    for (const std::uint64_t maxBytes : LimitsAround(sizes))
      ExpectPromiseKept(sizes, maxBytes, maxQuality, byQuality);
  }
}

TEST(QualitySearch, SizeCurvesWithDips) {
  std::mt19937 random(12);
  for (int curve = 0; curve < 20; ++curve) {
    // Rising on the whole, with a dip of up to 30 bytes at every third step.
    std::vector<std::vector<std::uint8_t>> byQuality;
    std::size_t size = 100;
    for (int q = 0; q <= kMaxJpegQuality; ++q) {
      size += random() % 40;
      if (random() % 3 == 0)
        size -= std::min<std::size_t>(size - 1, random() % 30);
      byQuality.emplace_back(size, static_cast<std::uint8_t>(q));
    }
    ExpectPromiseKeptEverywhere(byQuality);
  }
}

TEST(QualitySearch, RealEncoderOnSmallSheets) {
  const std::pair<std::int32_t, std::int32_t> sheetSizes[] = {{16, 16}, {48, 120}, {120, 50}};
  std::uint32_t seed = 3;
  for (const auto& [width, height] : sheetSizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Bitmap sheet = test::PatternBitmap(width, height, seed++);
    std::vector<std::vector<std::uint8_t>> byQuality;
    for (int q = 0; q <= kMaxJpegQuality; ++q)
      byQuality.push_back(EncodeJpeg(sheet, q));
    ExpectPromiseKeptEverywhere(byQuality);
  }
}

TEST(QualitySearch, EncodesOnceWhenTheCeilingFits) {
  int calls = 0;
  const QualityEncoding found = FindQualityWithin(1000, 85, [&calls](int quality) {
    ++calls;
    return std::vector<std::uint8_t>(static_cast<std::size_t>(quality) * 10);
  });
  EXPECT_EQ(found.quality, 85);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tavistry
