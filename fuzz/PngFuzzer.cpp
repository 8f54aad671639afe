// Fuzz target for the PNG reader: any bytes as a PNG file, decoded, every decoded
// byte read, and turned into the 24-bit working form as the slot loader and the
// sheet do; pictures larger than PictureLimit.h allows are skipped before
// decoding. Failures must be ImagingError or std::bad_alloc.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "PictureLimit.h"
#include "imaging/ImagingError.h"
#include "imaging/io/MemorySource.h"
#include "imaging/png/PngFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto picture = tavistry::OpenPngPicture(
        std::make_unique<tavistry::MemorySource>(std::span<const std::uint8_t>(data, size)));
    if (tavistry::fuzz::TooLargeToDecode(picture->storedSize()))
      return 0;
    tavistry::Bitmap bitmap;
    tavistry::DecodeReport warnings;
    picture->copyTo(bitmap, warnings);
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
      std::abort();  // PNG has no empty pictures
    tavistry::fuzz::ReadEveryPixelByte(bitmap);
    bitmap.convertTo24Bits();
  } catch (const tavistry::ImagingError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
