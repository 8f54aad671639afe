// Writes a HEIC benchmark input as phones store their photographs: one grid
// image of 512 x 512 HEVC tiles, each encoded by x265 through libheif.
// Usage: tavistry-bench-heic WIDTH HEIGHT OUTPUT [SEED [QUALITY]]
#include <exception>
#include <iostream>
#include <string>

#include "support/HeifFixtures.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kTileSide = 512;  // what phones' encoders tile with
constexpr int kQuality = 80;    // libheif's scale; files of a phone's size

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::cerr << "usage: tavistry-bench-heic WIDTH HEIGHT OUTPUT [SEED [QUALITY]]\n";
    return 2;
  }
  try {
    const int width = std::stoi(argv[1]), height = std::stoi(argv[2]);
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::stoul(argv[4])) : 1;
    const int quality = argc > 5 ? std::stoi(argv[5]) : kQuality;
    tavistry::test::WriteBytes(
        argv[3], tavistry::test::WriteHeifGrid(width, height, kTileSide, kTileSide, quality, seed));
  } catch (const std::exception& error) {
    std::cerr << "tavistry-bench-heic: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
