// Benchmark driver: makes one slot thumbnail as the window does when a picture
// is opened into a slot, LoadSlot(path, 117, 117), so that a script can time
// it against the floor of the same file, one process per run.
// Usage: tavistry-slot-thumbnail FILE
#include <cstdio>
#include <exception>

#include "sheet/SlotPicture.h"

namespace {

constexpr std::int32_t kThumbnailBox = 117;  // the slots' thumbnail box

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavistry-slot-thumbnail FILE\n");
    return 2;
  }
  try {
    const tavistry::LoadedSlot slot = tavistry::LoadSlot(argv[1], kThumbnailBox, kThumbnailBox);
    std::printf("%d x %d\n", slot.thumbnail.width(), slot.thumbnail.height());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
