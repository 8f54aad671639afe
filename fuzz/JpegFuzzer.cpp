// Fuzz target for the JPEG picture: any bytes as a loaded JPEG file, its size
// asked and its pixels decoded at every scale, as the slot loader and the sheet
// do (pictures larger than PictureLimit.h allows skipped), and every decoded
// byte read. Failures must be ImagingError or
// std::bad_alloc; decoded sizes must match the sizes reported before decoding.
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
#include "imaging/jpeg/JpegFormat.h"

namespace {

constexpr tavistry::JpegScale kScales[] = {tavistry::JpegScale::Eighth,
                                           tavistry::JpegScale::Quarter, tavistry::JpegScale::Half,
                                           tavistry::JpegScale::Full};

void DecodeEveryScale(tavistry::EncodedPicture& picture) {
  for (const tavistry::JpegScale scale : kScales) {
    picture.setScale(scale);
    try {
      const tavistry::PictureSize size = picture.storedSize();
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
    // The full size, from the header: what libjpeg works through at any scale.
    if (!tavistry::fuzz::TooLargeToDecode(picture->storedSize()))
      DecodeEveryScale(*picture);
  } catch (const tavistry::ImagingError&) {
  }
  return 0;
}
