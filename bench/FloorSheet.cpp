// The in-process floor for tavistry-sheet: the work any program making the
// same sheet must do, in one process. Each picture is decoded once, only as
// far as its fitted size needs (FloorDecode), then a white sheet of the
// planned size is encoded with the product's JPEG profile and written as the
// product writes it. No resampling and no drawing: those are what the product
// may spend beyond the floor.
// Usage: tavistry-bench-floor [-q QUALITY] [-m MARGIN] [-b BOX] -o OUTPUT PICTURE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "FloorDecode.h"
#include "cli/options/CommandLine.h"
#include "files/AtomicFile.h"
#include "imaging/bitmap/Bitmap.h"
#include "imaging/jpeg/JpegWriter.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tavistry::SheetOptions options = tavistry::ParseCommandLine(arguments).options;
    std::int32_t width = 0;
    std::int64_t height = -options.margin;
    for (const std::string& path : options.pictures) {
      const tavistry::PictureSize fitted = tavistry::bench::DecodeForBox(path, options.boxSize);
      width = std::max(width, fitted.width);
      height += fitted.height + options.margin;
    }
    const tavistry::Bitmap sheet(width, static_cast<std::int32_t>(height));
    const std::vector<std::uint8_t> jpeg = tavistry::EncodeJpeg(sheet, options.quality);
    if (options.output == tavistry::kStandardOutputName) {
      std::fwrite(jpeg.data(), 1, jpeg.size(), stdout);
    } else {
      tavistry::WriteFileAtomically(options.output, jpeg);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tavistry-bench-floor: %s\n", error.what());
    return 1;
  }
  return 0;
}
