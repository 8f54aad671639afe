// The blend over white against its formula on every sample and alpha value,
// and the row form against the sample form for every layout, in place or not.
#include "imaging/bitmap/AlphaOverWhite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavistry {
namespace {

// Rounds c over white with alpha a to the nearest value. For example, c = 0 and a = 128 gives (0 +
// 255·127 + 127) / 255 = 32512 / 255 = 127.
unsigned Formula(unsigned c, unsigned a) {
  return (c * a + 255 * (255 - a) + 127) / 255;
}

// Covers all 65536 pairs. ASSERT stops at the first mismatch rather than reporting thousands.
TEST(AlphaOverWhite, MatchesTheFormulaForEveryColourAndAlpha) {
  for (unsigned c = 0; c < 256; ++c) {
    for (unsigned a = 0; a < 256; ++a) {
      ASSERT_EQ(AlphaOverWhite(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a)),
                Formula(c, a))
          << "c " << c << ", a " << a;
    }
  }
}

// Full alpha must keep the colour exactly and zero alpha must give pure white, with no rounding
// drift at either end.
TEST(AlphaOverWhite, EndsOfTheAlphaRange) {
  for (unsigned c = 0; c < 256; ++c) {
    EXPECT_EQ(AlphaOverWhite(static_cast<std::uint8_t>(c), 255), c);
    EXPECT_EQ(AlphaOverWhite(static_cast<std::uint8_t>(c), 0), 255);
  }
}

// Pixels of channels + 1 samples that walk through every (c, a) pair.
std::vector<std::uint8_t> EveryPairRow(int colourChannels) {
  std::vector<std::uint8_t> row;
  for (int pixel = 0; pixel < 65536; ++pixel) {
    for (int k = 0; k < colourChannels; ++k)
      row.push_back(static_cast<std::uint8_t>((pixel + 37 * k) & 0xFF));
    row.push_back(static_cast<std::uint8_t>(pixel >> 8));
  }
  return row;
}

TEST(AlphaOverWhiteRow, BlendsEachPixelAndDropsItsAlpha) {
  for (int channels = 1; channels <= 4; ++channels) {
    const std::vector<std::uint8_t> source = EveryPairRow(channels);
    // 65536 pixels for every channel count.
    const std::size_t count = source.size() / static_cast<std::size_t>(channels + 1);
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* pixel = &source[i * static_cast<std::size_t>(channels + 1)];
      for (int k = 0; k < channels; ++k)
        expected.push_back(static_cast<std::uint8_t>(Formula(pixel[k], pixel[channels])));
    }

    std::vector<std::uint8_t> apart(expected.size());
    AlphaOverWhiteRow(source.data(), apart.data(), count, channels);
    EXPECT_EQ(apart, expected) << channels << " colour channels";

    // The row form must also work when output and input share a buffer. Only the first
    // count·channels bytes are output, so the longer tail is cut before comparing.
    std::vector<std::uint8_t> inPlace = source;
    AlphaOverWhiteRow(inPlace.data(), inPlace.data(), count, channels);
    inPlace.resize(expected.size());
    EXPECT_EQ(inPlace, expected) << channels << " colour channels, in place";
  }
}

}  // namespace
}  // namespace tavistry
