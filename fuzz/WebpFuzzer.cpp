// Fuzz target for the WebP reader: any bytes as a WebP file, opened, its size
// checked against what it decodes to, every decoded byte read. Failures must
// be ImagingError or std::bad_alloc.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "imaging/ImagingError.h"
#include "imaging/io/MemorySource.h"
#include "imaging/webp/WebpFormat.h"

namespace {

// A header of a few bytes can claim 16384 pixels a side; decoding such a
// picture is correct but takes the search's time without reaching new code,
// so pictures above a megapixel are opened and not decoded.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::unique_ptr<tavistry::EncodedPicture> picture = tavistry::OpenWebpPicture(
        std::make_unique<tavistry::MemorySource>(std::span<const std::uint8_t>(data, size)));
    const tavistry::PictureSize stored = picture->storedSize();
    if (stored.width <= 0 || stored.height <= 0)
      std::abort();  // a WebP picture that opens has pixels
    if (std::int64_t{stored.width} * stored.height > kMaxDecodedPixels)
      return 0;
    tavistry::Bitmap bitmap;
    tavistry::DecodeReport warnings;
    picture->copyTo(bitmap, warnings);
    if (bitmap.width() != stored.width || bitmap.height() != stored.height)
      std::abort();
    tavistry::fuzz::ReadEveryPixelByte(bitmap);
  } catch (const tavistry::ImagingError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
