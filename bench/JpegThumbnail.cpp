// Benchmark driver: makes the thumbnail decode of one JPEG file as the slot
// loader does (load, choose the scale for a 117 x 117 box, copy), so that a
// script can time it against djpeg of the same file, one process per run.
// Usage: tavistry-jpeg-thumbnail FILE
#include <cstdio>
#include <exception>

#include "imaging/decode/Picture.h"
#include "imaging/fitting/Fitting.h"

namespace {

constexpr std::int32_t kThumbnailBox = 117;  // the slots' thumbnail box

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavistry-jpeg-thumbnail FILE\n");
    return 2;
  }
  try {
    tavistry::Picture picture;
    picture.loadFromFile(argv[1]);
    tavistry::ChooseJpegScale(picture, kThumbnailBox, kThumbnailBox);
    tavistry::Bitmap bitmap;
    picture.copyTo(bitmap);
    std::printf("%d x %d\n", bitmap.width(), bitmap.height());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
