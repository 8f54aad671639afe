// The reservation of one decode: the file's bytes and 16 bytes per pixel of
// the picture at full size. Standard input's bytes and a still WebP file are
// held whole while they decode; other files are read a piece at a time, so for
// them the file's share is room to spare, which only keeps a few more
// pictures from running side by side.
#include "sheet/DecodeReservation.h"

#include <algorithm>
#include <limits>

#include "imaging/format/DecodeBudget.h"

namespace tavistry {
namespace {

// Covers the most any way of decoding holds beside its file, per source pixel:
// the widest stored pixel held whole (8 bytes, 16-bit RGBA) together with its
// 24-bit copy for stretching (3 bytes), or a progressive JPEG's coefficients
// (at most 6 bytes per full-size pixel at any scale) with the rows decoded
// from them. A picture that streams into the reduction needs far less; the
// bound only decides which pictures may run side by side.
constexpr std::uint64_t kBytesPerSourcePixel = 16;

constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) noexcept {
  return a != 0 && b > kMostBytes / a ? kMostBytes : a * b;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) noexcept {
  return b > kMostBytes - a ? kMostBytes : a + b;
}

std::uint64_t Side(std::int32_t side) noexcept {
  return side > 0 ? static_cast<std::uint64_t>(side) : 0;
}

}  // namespace

std::uint64_t DecodeReservation(std::uint64_t fileBytes, std::int32_t sourceWidth,
                                std::int32_t sourceHeight, std::uint64_t available) noexcept {
  const std::uint64_t pixels = SaturatingProduct(Side(sourceWidth), Side(sourceHeight));
  const std::uint64_t need =
      SaturatingSum(fileBytes, SaturatingProduct(pixels, kBytesPerSourcePixel));
  return std::min(need, DecodeBudget(fileBytes, available));
}

}  // namespace tavistry
