// The yardstick for reading a WebP file: the file read whole and decoded by
// libwebp in one call into 24-bit blue-green-red pixels, and nothing more, as
// the least any program that draws the picture must do.
// Usage: tavistry-bench-webp-decode FILE
#include <webp/decode.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavistry-bench-webp-decode FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  int width = 0, height = 0;
  std::uint8_t* pixels = WebPDecodeBGR(file.data(), file.size(), &width, &height);
  if (pixels == nullptr) {
    std::fprintf(stderr, "tavistry-bench-webp-decode: %s: libwebp cannot decode it\n", argv[1]);
    return 1;
  }
  // One sample read, so the decode cannot be left out.
  const int corner = pixels[0];
  WebPFree(pixels);
  std::printf("%d x %d, first sample %d\n", width, height, corner);
  return 0;
}
