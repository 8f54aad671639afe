// Icon directories spelled out field by field.
#include "support/IconFixtures.h"

#include "support/LittleEndianBytes.h"

namespace tavistry::test {

std::vector<std::uint8_t> IconFile(std::uint8_t width, std::uint8_t height) {
  // Reserved, type 1 (icon), one entry; the entry: width, height, colour
  // count, reserved, planes, bits per pixel, image bytes and image offset.
  return LittleEndianBytes({{0, 2},
                            {1, 2},
                            {1, 2},
                            {width, 1},
                            {height, 1},
                            {0, 1},
                            {0, 1},
                            {1, 2},
                            {32, 2},
                            {0, 4},
                            {22, 4}});
}

std::vector<NamedFile> IconSeedFiles() {
  return {{"icon.ico", IconFile(16, 32)}, {"large.ico", IconFile(0, 0)}};
}

}  // namespace tavistry::test
