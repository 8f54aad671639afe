// Fuzz target for the HEIC, HEIF and AVIF reader: any bytes as such a file,
// its boxes read by libheif through our reader, its colour description taken,
// and its primary image decoded and handed on as rows when it is small, every
// decoded byte read. Failures must be ImagingError or std::bad_alloc.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "imaging/ImagingError.h"
#include "imaging/heif/HeifFormat.h"
#include "imaging/io/MemorySource.h"

namespace {

// A few box bytes can announce a picture of thousands of pixels a side, which
// libheif would decode correctly and slowly without reaching new code.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto picture = tavistry::OpenHeifPicture(
        std::make_unique<tavistry::MemorySource>(std::span<const std::uint8_t>(data, size)));
    const tavistry::PictureSize stored = picture->storedSize();
    if (stored.width <= 0 || stored.height <= 0)
      std::abort();  // the reader refuses a picture without pixels
    (void)picture->colourDescription();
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
