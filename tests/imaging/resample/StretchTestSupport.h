// Small pictures for the resampling tests: grey rows and columns built from
// lists of values, pictures made by a function of the position, and readers
// that turn a bitmap's channels back into lists.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "support/RefusingMemory.h"

namespace tavistry::test {

using Values = std::vector<int>;

// A picture whose pixel (x, y) has the channels (blue, green, red) = colour(x, y).
inline Bitmap MakePicture(std::int32_t width, std::int32_t height,
                          const std::function<Rgb(std::int32_t, std::int32_t)>& colour) {
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Zero);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const Rgb rgb = colour(x, y);
      std::uint8_t* pixel = bitmap.row(y) + 3 * x;
      pixel[0] = rgb.blue;
      pixel[1] = rgb.green;
      pixel[2] = rgb.red;
    }
  }
  return bitmap;
}

inline Rgb Grey(int value) {
  const auto v = static_cast<std::uint8_t>(value);
  return {v, v, v};
}

// One row (or one column) of grey pixels.
inline Bitmap GreyRow(const Values& values) {
  return MakePicture(static_cast<std::int32_t>(values.size()), 1,
                     [&](std::int32_t x, std::int32_t) { return Grey(values[x]); });
}
inline Bitmap GreyColumn(const Values& values) {
  return MakePicture(1, static_cast<std::int32_t>(values.size()),
                     [&](std::int32_t, std::int32_t y) { return Grey(values[y]); });
}

// One channel of every pixel, row by row (0 blue, 1 green, 2 red).
inline Values ChannelValues(const Bitmap& bitmap, int channel) {
  Values values;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    for (std::int32_t x = 0; x < bitmap.width(); ++x)
      values.push_back(bitmap.row(y)[3 * x + channel]);
  }
  return values;
}

// Grey values of a row or column, after checking that the channels agree.
inline Values GreyValues(const Bitmap& bitmap) {
  const Values blue = ChannelValues(bitmap, 0);
  if (blue != ChannelValues(bitmap, 1) || blue != ChannelValues(bitmap, 2))
    return {-1};
  return blue;
}

inline bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height())
    return false;
  for (int c = 0; c < 3; ++c) {
    if (ChannelValues(a, c) != ChannelValues(b, c))
      return false;
  }
  return true;
}

// Reproducible noisy content: every channel of every pixel drawn at random.
inline Bitmap RandomPicture(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  return MakePicture(width, height, [&](std::int32_t, std::int32_t) {
    return Rgb{static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
               static_cast<std::uint8_t>(byte(random))};
  });
}

// Test names for table rows from their `name` field, with every character
// that a test name cannot hold replaced by '_'.
struct CaseName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    std::string text = row.param.name;
    for (char& c : text) {
      if (!std::isalnum(static_cast<unsigned char>(c)))
        c = '_';
    }
    return text;
  }
};

}  // namespace tavistry::test
