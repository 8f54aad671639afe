// Fuzz target for the HEIC, HEIF and AVIF reader: any bytes as such a file,
// its boxes read by libheif through our reader, its colour description taken,
// and its primary image decoded when it is small, every decoded byte read.
// Failures must be ImagingError or std::bad_alloc.
#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "DecodeAtStoredSize.h"
#include "FuzzTarget.h"
#include "imaging/ImagingError.h"
#include "imaging/heif/HeifFormat.h"
#include "imaging/io/MemorySource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::unique_ptr<tavistry::EncodedPicture> picture = tavistry::OpenHeifPicture(
        std::make_unique<tavistry::MemorySource>(std::span<const std::uint8_t>(data, size)));
    (void)picture->colourDescription();
    tavistry::fuzz::DecodeAtStoredSize(*picture);
  } catch (const tavistry::ImagingError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
