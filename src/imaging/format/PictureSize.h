// The width and height a picture reports, for kinds that only report a size.
#pragma once

#include <cstdint>

namespace tavistry {

struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

}  // namespace tavistry
