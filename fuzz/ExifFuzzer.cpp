// Fuzz target for the EXIF orientation reader: any bytes as an EXIF block in
// TIFF form (a PNG eXIf chunk's payload) and as a JPEG APP1 segment's payload.
// The answer must be one of the eight orientations; AddressSanitizer catches
// any read outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "FuzzTarget.h"
#include "imaging/orientation/ExifOrientation.h"

namespace {

void CheckIsAnOrientation(tavistry::Orientation orientation) {
  const auto value = static_cast<int>(orientation);
  if (value < 1 || value > 8)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckIsAnOrientation(tavistry::ReadExifOrientation(bytes));
  if (const auto exif = tavistry::ExifOfJpegSegment(bytes))
    CheckIsAnOrientation(tavistry::ReadExifOrientation(*exif));
  return 0;
}
