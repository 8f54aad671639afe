// Fuzz target holding ISA-L's way through a PNG file to libpng's: any bytes
// as a PNG file, streamed once by each; both must hand on the same rows and
// warnings and fail with the same kind and message. The one difference
// allowed is the one ISA-L is known for: a Huffman code set with unused codes,
// which zlib refuses, is read. Pictures larger than PictureLimit.h allows are
// skipped before decoding.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "PictureLimit.h"
#include "imaging/ImagingError.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/MemorySource.h"
#include "imaging/png/PngFormat.h"

namespace {

using tavistry::PngInflater;

struct Outcome {
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<tavistry::DecodeWarning> warnings;
  std::optional<tavistry::ImagingFailure> failure;
  std::string message;
  bool outOfMemory = false;
};

class RecordedRows final : public tavistry::RowSink {
 public:
  explicit RecordedRows(Outcome& outcome) : outcome_(outcome) {}
  void begin(const tavistry::RowFormat& format) override {
    bytes_ = tavistry::RowPixelBytes(format.width, format.pixelFormat);
  }
  void takeRows(std::span<const std::uint8_t* const> rows) override {
    for (const std::uint8_t* row : rows)
      outcome_.rows.emplace_back(row, row + bytes_);
  }

 private:
  Outcome& outcome_;
  std::size_t bytes_ = 0;
};

// Nothing when the file cannot be opened or is too large to decode here.
std::optional<Outcome> StreamBy(PngInflater inflater, std::span<const std::uint8_t> bytes) {
  Outcome outcome;
  try {
    const auto picture =
        tavistry::OpenPngPicture(std::make_unique<tavistry::MemorySource>(bytes), inflater);
    if (tavistry::fuzz::TooLargeToDecode(picture->storedSize()))
      return std::nullopt;
    RecordedRows sink(outcome);
    tavistry::DecodeReport report;
    try {
      picture->streamTo(sink, report);
    } catch (const tavistry::ImagingError& error) {
      outcome.failure = error.fault().kind;
      outcome.message = std::string(error.what()) + " / " + error.fault().detail;
    }
    outcome.warnings = report.warnings();
  } catch (const tavistry::ImagingError&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    outcome.outOfMemory = true;
  }
  return outcome;
}

bool RefusedCodeSet(const Outcome& libpng) {
  return libpng.message.find("lengths set") != std::string::npos ||
         libpng.message.find("distances set") != std::string::npos;
}

[[noreturn]] void Differ(const char* what, const Outcome& isal, const Outcome& libpng) {
  std::fprintf(stderr, "ISA-L and libpng differ in %s: %zu rows, \"%s\" against %zu rows, \"%s\"\n",
               what, isal.rows.size(), isal.message.c_str(), libpng.rows.size(),
               libpng.message.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<Outcome> isal = StreamBy(PngInflater::Isal, bytes);
  const std::optional<Outcome> libpng = StreamBy(PngInflater::Libpng, bytes);
  if (!isal || !libpng || isal->outOfMemory || libpng->outOfMemory)
    return 0;
  if (RefusedCodeSet(*libpng))
    return 0;
  if (isal->failure != libpng->failure || isal->message != libpng->message)
    Differ("failure", *isal, *libpng);
  if (isal->rows != libpng->rows)
    Differ("rows", *isal, *libpng);
  if (isal->warnings != libpng->warnings)
    Differ("warnings", *isal, *libpng);
  return 0;
}
