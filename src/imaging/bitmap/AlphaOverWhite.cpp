// The row form of the blend over white, with the channel count fixed at
// compile time for the layouts decoders produce, so each loop is a plain one.
#include "imaging/bitmap/AlphaOverWhite.h"

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

template <int kColourChannels>
void BlendRow(const std::uint8_t* source, std::uint8_t* target, std::size_t count) {
  constexpr int kStride = kColourChannels + 1;
  for (std::size_t i = 0; i < count; ++i, source += kStride, target += kColourChannels) {
    // Every sample of the pixel is read before any is written: in place, the
    // first written sample overlaps the pixel being read.
    std::uint8_t colour[kColourChannels];
    for (int k = 0; k < kColourChannels; ++k)
      colour[k] = source[k];
    const std::uint8_t alpha = source[kColourChannels];
    for (int k = 0; k < kColourChannels; ++k)
      target[k] = AlphaOverWhite(colour[k], alpha);
  }
}

}  // namespace

void AlphaOverWhiteRow(const std::uint8_t* source, std::uint8_t* target, std::size_t count,
                       int colourChannels) {
  switch (colourChannels) {
    case 1:
      return BlendRow<1>(source, target, count);
    case 2:
      return BlendRow<2>(source, target, count);
    case 3:
      return BlendRow<3>(source, target, count);
    case 4:
      return BlendRow<4>(source, target, count);
    default:
      throw AssertionFailure();
  }
}

}  // namespace tavistry
