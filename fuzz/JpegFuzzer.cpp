// Fuzz target for the JPEG picture: any bytes as a loaded JPEG file, its size
// asked and its pixels decoded at every scale, as the slot loader and the sheet
// do, and every decoded byte read. Failures must be ImagingError or
// std::bad_alloc; decoded sizes must match the sizes reported before decoding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "imaging/ImagingError.h"
#include "imaging/io/MemorySource.h"
#include "imaging/jpeg/JpegFormat.h"

namespace {

// Larger decodes are correct but slow the search without reaching new code:
// a few header bytes can announce 65500 x 65500 pixels that libjpeg then
// fills in for the missing data.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 20;

constexpr tavistry::JpegScale kScales[] = {tavistry::JpegScale::Eighth,
                                           tavistry::JpegScale::Quarter, tavistry::JpegScale::Half,
                                           tavistry::JpegScale::Full};

void DecodeEveryScale(tavistry::EncodedPicture& picture) {
  for (const tavistry::JpegScale scale : kScales) {
    picture.setScale(scale);
    try {
      const tavistry::PictureSize size = picture.storedSize();
      if (std::int64_t{size.width} * size.height > kMaxDecodedPixels)
        continue;
      tavistry::DecodeReport warnings;
      tavistry::Bitmap pixels;
      picture.copyTo(pixels, warnings);
      if (pixels.width() != size.width || pixels.height() != size.height)
        std::abort();
      tavistry::fuzz::ReadEveryPixelByte(pixels);
    } catch (const tavistry::ImagingError&) {
    } catch (const std::bad_alloc&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto picture = tavistry::OpenJpegPicture(
        std::make_unique<tavistry::MemorySource>(std::span<const std::uint8_t>(data, size)));
    DecodeEveryScale(*picture);
  } catch (const tavistry::ImagingError&) {
  }
  return 0;
}
