// The decode budget: 1024 bytes per file byte, at least 64 MiB, at most what
// is available.
#include "imaging/format/DecodeBudget.h"

#include <algorithm>
#include <limits>

namespace tavistry {
namespace {

// What a complete file can justify per byte: a JPEG spends at least one bit on
// each 8 x 8 block of each component, and a block stands for 128 bytes of
// coefficients and at most 128 bytes of 24-bit pixels (six 4:2:0 blocks cover
// 256 pixels), so neither exceeds 1024 bytes per file byte; deflate inflates a
// PNG's data at most 1032-fold into no more pixel bytes; a BMP stores its
// pixels as they are. Photographs need a few dozen bytes per file byte, so
// even a small part of a file cut short still decodes.
constexpr std::uint64_t kBytesPerFileByte = 1024;

// What any file may take, however small: 64 MiB holds a 4600 x 4600 picture
// at 24 bits, so that small and cut-short files of ordinary pictures decode.
constexpr std::uint64_t kFloorBytes = std::uint64_t{64} << 20;

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::uint64_t DecodeBudget(std::uint64_t fileBytes, std::uint64_t availableBytes) noexcept {
  const std::uint64_t justified =
      fileBytes > kUnknown / kBytesPerFileByte ? kUnknown : fileBytes * kBytesPerFileByte;
  return std::min(std::max(justified, kFloorBytes), availableBytes);
}

std::uint64_t DecodeBudget(std::uint64_t fileBytes) {
  return DecodeBudget(fileBytes, AvailableMemory());
}

}  // namespace tavistry
