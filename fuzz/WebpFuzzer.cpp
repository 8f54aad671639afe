// Fuzz target for the WebP reader: any bytes as a WebP file, opened, and
// decoded when it is small, its size checked against what it decodes to,
// every decoded byte read. Failures must be ImagingError or std::bad_alloc.
#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "DecodeAtStoredSize.h"
#include "FuzzTarget.h"
#include "imaging/ImagingError.h"
#include "imaging/io/MemorySource.h"
#include "imaging/webp/WebpFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::unique_ptr<tavistry::EncodedPicture> picture = tavistry::OpenWebpPicture(
        std::make_unique<tavistry::MemorySource>(std::span<const std::uint8_t>(data, size)));
    tavistry::fuzz::DecodeAtStoredSize(*picture);
  } catch (const tavistry::ImagingError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
