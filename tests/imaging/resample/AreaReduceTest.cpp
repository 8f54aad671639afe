// Area-average reduction: span boundaries and divisors, the worked examples
// along both axes, agreement with a direct per-pixel reading of the rule, and
// reductions past the 32-bit limits.
#include <gtest/gtest.h>

#include <cstdint>

#include "StretchTestSupport.h"
#include "imaging/resample/AreaReduce.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

using stretch::ReduceBoundary;
using stretch::ReduceDivisorFor;
using stretch::SpanBoundary;
using test::GreyColumn;
using test::GreyRow;
using test::GreyValues;
using test::Values;

struct SpanCase {
  std::int32_t source, destination;
  std::vector<SpanBoundary> boundaries;
  std::int64_t scale, half;
};

TEST(AreaReduce, BoundariesAndDivisors) {
  const SpanCase cases[] = {
      {5, 2, {{0, 0}, {2, 32768}, {5, 0}}, 163840, 81920},
      {7, 3, {{0, 0}, {2, 21845}, {4, 43690}, {7, 0}}, 152917, 76459},
      {6, 3, {{0, 0}, {2, 0}, {4, 0}, {6, 0}}, 131072, 65536},
  };
  for (const SpanCase& c : cases) {
    for (std::int32_t k = 0; k <= c.destination; ++k) {
      EXPECT_EQ(ReduceBoundary(k, c.source, c.destination), c.boundaries[k])
          << c.source << " -> " << c.destination << " k = " << k;
    }
    EXPECT_EQ(ReduceDivisorFor(c.source, c.destination).scale, c.scale);
    EXPECT_EQ(ReduceDivisorFor(c.source, c.destination).half, c.half);
  }
}

struct ReduceCase {
  const char* name;
  Values source;
  Values expected;
};

const ReduceCase kReduceCases[] = {
    {"5 to 2", {10, 20, 30, 40, 50}, {18, 42}},
    {"7 to 3", {0, 0, 255, 255, 255, 0, 0}, {36, 255, 36}},
    {"to one pixel rounds half up", {0, 0, 1, 1}, {1}},
    {"to one pixel rounds down below half", {0, 0, 0, 1}, {0}},
    {"multiple of the size is a plain mean", {1, 2, 3, 3, 0, 5}, {2, 3, 3}},
    {"128 to 1 at full scale", Values(128, 255), {255}},
};

class ReduceExamples : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReduceExamples, Width) {
  const ReduceCase& example = GetParam();
  Bitmap destination(static_cast<std::int32_t>(example.expected.size()), 1);
  ReduceWidth(GreyRow(example.source), destination, nullptr);
  EXPECT_EQ(GreyValues(destination), example.expected);
}

TEST_P(ReduceExamples, Height) {
  const ReduceCase& example = GetParam();
  Bitmap destination(1, static_cast<std::int32_t>(example.expected.size()));
  ReduceHeight(GreyColumn(example.source), destination, nullptr);
  EXPECT_EQ(GreyValues(destination), example.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReduceExamples, ::testing::ValuesIn(kReduceCases),
                         test::CaseName());

// The rule read literally, one output pixel at a time with 64-bit sums: the
// first pixel with 65536 − frac(k), whole pixels with 65536, the last with
// frac(k + 1); plus half, divided by scale. Inside the 32-bit limits the sums
// never overflow, so this is the exact result there as well as beyond.
Values ReferenceReduce(const Values& source, std::int32_t destinationSize) {
  const auto sourceSize = static_cast<std::int32_t>(source.size());
  const stretch::ReduceDivisor divisor = ReduceDivisorFor(sourceSize, destinationSize);
  Values out;
  for (std::int32_t k = 0; k < destinationSize; ++k) {
    const SpanBoundary start = ReduceBoundary(k, sourceSize, destinationSize);
    const SpanBoundary end = ReduceBoundary(k + 1, sourceSize, destinationSize);
    std::int64_t sum = std::int64_t{65536 - start.fraction} * source[start.index];
    for (std::int32_t j = start.index + 1; j < end.index; ++j)
      sum += std::int64_t{65536} * source[j];
    if (end.fraction != 0)
      sum += std::int64_t{end.fraction} * source[end.index];
    out.push_back(static_cast<int>((sum + divisor.half) / divisor.scale));
  }
  return out;
}

Values Column(const Values& values, std::size_t width, std::size_t column) {
  Values out;
  for (std::size_t i = column; i < values.size(); i += width)
    out.push_back(values[i]);
  return out;
}

// Every channel of every row (ReduceWidth) or column (ReduceHeight) of a
// random picture against the literal rule, over a sweep of size pairs. Eleven
// rows: the width pass works on blocks of eight rows and then on single rows;
// rows wider than its window (2048 pixels) take blocks a window at a time.
TEST(AreaReduce, MatchesTheLiteralRuleOnRandomPictures) {
  constexpr std::int32_t kOther = 11;
  const std::int32_t sizes[] = {2, 3, 5, 7, 12, 31, 64, 97, 130, 257, 600, 2100, 5001};
  for (const std::int32_t s : sizes) {
    const Bitmap picture = test::RandomPicture(s, kOther, static_cast<std::uint32_t>(s));
    const Bitmap tall = test::RandomPicture(kOther, s, static_cast<std::uint32_t>(s) + 1);
    for (const std::int32_t d : {1, 2, 3, s / 3, s / 2, s - 1}) {
      if (d < 1 || d >= s)
        continue;
      Bitmap narrow(d, kOther);
      ReduceWidth(picture, narrow, nullptr);
      Bitmap shallow(kOther, d);
      ReduceHeight(tall, shallow, nullptr);
      for (int c = 0; c < 3; ++c) {
        const Values in = test::ChannelValues(picture, c);
        const Values out = test::ChannelValues(narrow, c);
        for (std::size_t y = 0; y < kOther; ++y) {
          const Values row(in.begin() + y * s, in.begin() + (y + 1) * s);
          const Values result(out.begin() + y * d, out.begin() + (y + 1) * d);
          EXPECT_EQ(result, ReferenceReduce(row, d)) << s << " -> " << d << " row " << y;
        }
        for (std::size_t x = 0; x < kOther; ++x) {
          EXPECT_EQ(Column(test::ChannelValues(shallow, c), kOther, x),
                    ReferenceReduce(Column(test::ChannelValues(tall, c), kOther, x), d))
              << s << " -> " << d << " column " << x;
        }
      }
    }
  }
}

// Beyond the limits (an axis of 32768 or more, more than 128 pixels per span)
// the sums are 64-bit and the results are still the rounded means.
TEST(AreaReduce, BeyondThirtyTwoBitLimits) {
  const Values flat(40000, 255);
  Bitmap narrow(100, 1);
  ReduceWidth(GreyRow(flat), narrow, nullptr);
  EXPECT_EQ(GreyValues(narrow), Values(100, 255));
  Bitmap shallow(1, 100);
  ReduceHeight(GreyColumn(flat), shallow, nullptr);
  EXPECT_EQ(GreyValues(shallow), Values(100, 255));

  // By 300: each output is the mean of its 300 pixels, rounded half up.
  Values ramp(600);
  for (int j = 0; j < 600; ++j)
    ramp[j] = j % 256;
  std::int64_t first = 0, second = 0;
  for (int j = 0; j < 300; ++j)
    first += ramp[j], second += ramp[300 + j];
  const Values means = {static_cast<int>((2 * first + 300) / 600),
                        static_cast<int>((2 * second + 300) / 600)};
  Bitmap pair(2, 1);
  ReduceWidth(GreyRow(ramp), pair, nullptr);
  EXPECT_EQ(GreyValues(pair), means);
  Bitmap pairTall(1, 2);
  ReduceHeight(GreyColumn(ramp), pairTall, nullptr);
  EXPECT_EQ(GreyValues(pairTall), means);

  // Uneven spans beyond both limits still follow the rule.
  Values noise(33001);
  for (std::size_t j = 0; j < noise.size(); ++j)
    noise[j] = static_cast<int>((static_cast<std::uint32_t>(j) * 2654435761u) >> 24);
  Bitmap three(3, 1);
  ReduceWidth(GreyRow(noise), three, nullptr);
  EXPECT_EQ(GreyValues(three), ReferenceReduce(noise, 3));
}

}  // namespace
}  // namespace tavistry
