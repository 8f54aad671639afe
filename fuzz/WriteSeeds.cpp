// Writes the fuzzing seed corpus: for every fuzz target, the small files that
// the tests' fixture code makes, into OUTPUT/TARGET/.
// Usage: tavistry_fuzz_seeds OUTPUT
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "BmpFixtures.h"
#include "JpegFixtures.h"
#include "PngFixtures.h"

namespace {

using tavistry::fixtures::NamedFile;

struct SeedSet {
  const char* target;  // the NAME of fuzz_NAME
  std::vector<NamedFile> (*files)();
};

const SeedSet kSeedSets[] = {
    {"jpeg", tavistry::fixtures::JpegSeedFiles},
    {"png", tavistry::fixtures::PngSeedFiles},
    {"bmp", tavistry::fixtures::BmpSeedFiles},
};

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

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
      if (!WriteFile(folder / file.name, file.bytes)) {
        std::cerr << "cannot write " << (folder / file.name) << "\n";
        return 1;
      }
    }
  }
  return 0;
}
