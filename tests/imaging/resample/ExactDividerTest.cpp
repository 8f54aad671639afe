// Division by multiplication: exact for every numerator below 2^31 and for the
// divisors the reduction uses.
#include "imaging/resample/ExactDivider.h"

#include <gtest/gtest.h>

#include <random>

namespace tavistry::stretch {
namespace {

TEST(ExactDivider, AgreesWithDivision) {
  const std::uint32_t divisors[] = {1,      2,      3,       7,       65537,   131072,
                                    152917, 163840, 6553600, 8388608, 8388609, 0x7FFFFFFF};
  // A fixed seed makes the random numerators, and so any failure, the same on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> numerator(0, 0x7FFFFFFF);
  for (const std::uint32_t d : divisors) {
    const ExactDivider divide(d);
    // Edge numerators: around the first quotient step, at quotient 255, just below quotient 256,
    // and the largest allowed.
    std::vector<std::uint32_t> numerators = {0,     1,       d - 1,       d,
                                             d + 1, 255 * d, 256 * d - 1, 0x7FFFFFFF};
    for (int i = 0; i < 20000; ++i)
      numerators.push_back(numerator(random));
    for (const std::uint32_t n : numerators) {
      // These unsigned products can wrap or pass 2^31 − 1 (256 · 8388609 − 1 does), and exactness
      // is only checked below 2^31.
      if (n > 0x7FFFFFFF)
        continue;
      ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
  }
}

}  // namespace
}  // namespace tavistry::stretch
