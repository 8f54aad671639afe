// Writes the fuzzing seed corpus: for every fuzz target, the small files that
// the tests' fixture code makes, into OUTPUT/TARGET/ (JPEG and PNG files
// carrying colour profiles among them). The picture target's seeds are every
// other seed behind the bytes that pick its extension and a small size
// (PictureInput.h).
// Usage: tavistry_fuzz_seeds OUTPUT
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PictureInput.h"
#include "support/BmpFixtures.h"
#include "support/ColourProfileFixtures.h"
#include "support/HeifFixtures.h"
#include "support/IconFixtures.h"
#include "support/JpegFixtures.h"
#include "support/MetafileFixtures.h"
#include "support/OrientationFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/WebpFixtures.h"

namespace {

using tavistry::test::NamedFile;

// The files of a format: its own seeds and those carrying a colour profile.
std::vector<NamedFile> JpegFiles() {
  std::vector<NamedFile> files = tavistry::test::JpegSeedFiles();
  for (NamedFile& file : tavistry::test::ColourTaggedSeedFiles()) {
    if (file.name.ends_with(".jpg"))
      files.push_back(std::move(file));
  }
  return files;
}

std::vector<NamedFile> PngFiles() {
  std::vector<NamedFile> files = tavistry::test::PngSeedFiles();
  for (NamedFile& file : tavistry::test::ColourTaggedSeedFiles()) {
    if (file.name.ends_with(".png"))
      files.push_back(std::move(file));
  }
  return files;
}

// The PNG files with the full window declared, so that ISA-L reads them.
std::vector<NamedFile> FullWindowPngFiles() {
  std::vector<NamedFile> files = PngFiles();
  for (NamedFile& file : files)
    file.bytes = tavistry::test::WithImageDataWindow(std::move(file.bytes), 7);
  return files;
}

// Each file behind the bytes that make the picture target load it under its
// own name's extension and stretch it to one of the seeds' small sizes; the
// JPEG, PNG, BMP, WebP, HEIC and AVIF files once more loaded from memory,
// and the JPEG, PNG, BMP and WebP files once more read in small pieces.
std::vector<NamedFile> PictureSeedFiles() {
  std::vector<NamedFile> seeds;
  for (auto* files : {JpegFiles, PngFiles, tavistry::test::BmpSeedFiles,
                      tavistry::test::WebpSeedFiles, tavistry::test::HeifSeedFiles}) {
    for (NamedFile& file : files()) {
      const std::uint8_t size =
          tavistry::fuzz::kSeedSizeBytes[seeds.size() % tavistry::fuzz::kSeedSizeBytes.size()];
      file.bytes.insert(file.bytes.begin(),
                        {*tavistry::fuzz::PictureExtensionByte(tavistry::fuzz::kFromMemory), size});
      file.name = "memory-" + file.name;
      seeds.push_back(std::move(file));
    }
  }
  for (auto* files : {JpegFiles, PngFiles, tavistry::test::BmpSeedFiles,
                      tavistry::test::IconSeedFiles, tavistry::test::MetafileSeedFiles,
                      tavistry::test::WebpSeedFiles, tavistry::test::HeifSeedFiles}) {
    for (NamedFile& file : files()) {
      const std::string extension = std::filesystem::path(file.name).extension().string();
      const std::optional<std::uint8_t> first =
          tavistry::fuzz::PictureExtensionByte(std::string_view(extension).substr(1));
      if (!first)
        throw std::logic_error("no picture extension for the seed " + file.name);
      const std::uint8_t size =
          tavistry::fuzz::kSeedSizeBytes[seeds.size() % tavistry::fuzz::kSeedSizeBytes.size()];
      file.bytes.insert(file.bytes.begin(), {*first, size});
      seeds.push_back(std::move(file));
    }
  }
  // The JPEG, PNG, BMP and WebP files once more read in pieces of 8 bytes.
  for (auto* files :
       {JpegFiles, PngFiles, tavistry::test::BmpSeedFiles, tavistry::test::WebpSeedFiles}) {
    for (NamedFile& file : files()) {
      const std::string extension = std::filesystem::path(file.name).extension().string();
      const std::uint8_t size =
          tavistry::fuzz::kSeedSizeBytes[seeds.size() % tavistry::fuzz::kSeedSizeBytes.size()];
      file.bytes.insert(
          file.bytes.begin(),
          {*tavistry::fuzz::PictureInputByte(std::string_view(extension).substr(1), 2), size});
      file.name = "pieces-" + file.name;
      seeds.push_back(std::move(file));
    }
  }
  return seeds;
}

struct SeedSet {
  const char* target;  // the NAME of fuzz_NAME
  std::vector<NamedFile> (*files)();
};

const SeedSet kSeedSets[] = {
    {"jpeg", JpegFiles},
    {"png", PngFiles},
    {"png_inflaters", FullWindowPngFiles},
    {"bmp", tavistry::test::BmpSeedFiles},
    {"picture", PictureSeedFiles},
    {"exif", tavistry::test::ExifSeedFiles},
    {"icc", tavistry::test::ColourProfileSeedFiles},
    {"webp", tavistry::test::WebpSeedFiles},
    {"heif", tavistry::test::HeifSeedFiles},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tavistry_fuzz_seeds OUTPUT\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  try {
    for (const SeedSet& set : kSeedSets) {
      const std::filesystem::path folder = output / set.target;
      std::filesystem::create_directories(folder);
      for (const NamedFile& file : set.files())
        tavistry::test::WriteBytes((folder / file.name).string(), file.bytes);
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
