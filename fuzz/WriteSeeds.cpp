// Writes the fuzzing seed corpus: for every fuzz target, the small files that
// the tests' fixture code makes, into OUTPUT/TARGET/.
// Usage: tavistry_fuzz_seeds OUTPUT
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include "support/BmpFixtures.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"

namespace {

using tavistry::test::NamedFile;

struct SeedSet {
  const char* target;  // the NAME of fuzz_NAME
  std::vector<NamedFile> (*files)();
};

const SeedSet kSeedSets[] = {
    {"jpeg", tavistry::test::JpegSeedFiles},
    {"png", tavistry::test::PngSeedFiles},
    {"bmp", tavistry::test::BmpSeedFiles},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tavistry_fuzz_seeds OUTPUT\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  for (const SeedSet& set : kSeedSets) {
    const std::filesystem::path folder = output / set.target;
    std::filesystem::create_directories(folder);
    for (const NamedFile& file : set.files()) {
      try {
        tavistry::test::WriteBytes((folder / file.name).string(), file.bytes);
      } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
      }
    }
  }
  return 0;
}
