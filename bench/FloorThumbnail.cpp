// The floor for a slot thumbnail: the picture decoded only as far as a
// 117 x 117 box needs (for a PNG, a plain libpng decode of every row), one
// process per run, timed against tavistry-slot-thumbnail.
// Usage: tavistry-bench-floor-thumbnail FILE
#include <cstdio>

#include "FloorDecode.h"

namespace {

constexpr std::int32_t kThumbnailBox = 117;  // the slots' thumbnail box

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavistry-bench-floor-thumbnail FILE\n");
    return 2;
  }
  const tavistry::PictureSize fitted = tavistry::bench::DecodeForBox(argv[1], kThumbnailBox);
  std::printf("%d x %d\n", fitted.width, fitted.height);
  return 0;
}
