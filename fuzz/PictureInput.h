// The picture fuzz target's input: the first byte picks the extension the
// file is loaded under (every kind a picture reads, three in other letter cases,
// and one kind it refuses) or kFromMemory, and the pieces a file is read in;
// the second a small size the picture is also stretched to, and the rest is
// the file. The seed writer makes its inputs so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "imaging/io/ByteSource.h"

namespace tavistry::fuzz {

// Not an extension: the bytes are loaded from memory, their kind told by their
// first bytes, as a picture read from standard input is.
inline constexpr std::string_view kFromMemory = "-";

inline constexpr std::array<std::string_view, 15> kPictureExtensions = {
    "bmp", "jpg", "jpeg",      "png",  "ico",  "wmf",  "emf", "PNG",
    "Jpg", "gif", kFromMemory, "webp", "heic", "avif", "HIF"};

// The extension byte and the size byte.
inline constexpr std::size_t kPictureInputHeaderBytes = 2;

// The extension a first byte picks: every byte picks one.
constexpr std::string_view PictureExtensionOf(std::uint8_t first) {
  return kPictureExtensions[first % kPictureExtensions.size()];
}

// The first byte that picks extension (as spelled here); none for others.
constexpr std::optional<std::uint8_t> PictureExtensionByte(std::string_view extension) {
  for (std::size_t i = 0; i < kPictureExtensions.size(); ++i) {
    if (kPictureExtensions[i] == extension)
      return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

// The pieces a first byte has a file read in: for the first bytes below the
// number of extensions (the seeds' own) the usual piece, which holds any
// small file whole; above, n^3 bytes for the n-th run of extensions (1, 8, 27
// ... 12167), so that reads end at every kind of place in a file.
constexpr std::size_t PieceBytesOf(std::uint8_t first) {
  const std::size_t run = first / kPictureExtensions.size();
  return run == 0 ? kDefaultPieceBytes : run * run * run;
}

// The first byte that picks extension and the run of piece sizes run (0 for
// the usual piece); none where no byte does.
constexpr std::optional<std::uint8_t> PictureInputByte(std::string_view extension,
                                                       std::size_t run) {
  const std::optional<std::uint8_t> first = PictureExtensionByte(extension);
  const std::size_t value = first.value_or(0) + run * kPictureExtensions.size();
  if (!first || value > 0xFF)
    return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

struct SmallSize {
  std::int32_t width;
  std::int32_t height;
};

// The size a second byte picks: 1 to 16 pixels a side (low nibble the width),
// small enough that most pictures shrink to it and some grow or go thin.
constexpr SmallSize SmallSizeOf(std::uint8_t second) {
  return {1 + (second & 0x0F), 1 + (second >> 4)};
}

// The second bytes the seeds take in turn: 5 x 4, which the seed pictures
// shrink to (streamed); 1 x 16, thin; 16 x 16, which most of them grow to.
inline constexpr std::array<std::uint8_t, 3> kSeedSizeBytes = {0x34, 0xF0, 0xFF};

}  // namespace tavistry::fuzz
