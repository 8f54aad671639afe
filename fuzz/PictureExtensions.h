// The extensions the picture fuzz target loads its input under, picked by the
// input's first byte: every kind a picture reads, two in other letter cases,
// and one kind it refuses. The seed writer puts the same byte before each seed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavistry::fuzz {

inline constexpr std::array<std::string_view, 10> kPictureExtensions = {
    "bmp", "jpg", "jpeg", "png", "ico", "wmf", "emf", "PNG", "Jpg", "gif"};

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

}  // namespace tavistry::fuzz
