// Rows on their way from a producer (a decoder, a whole Bitmap) to a consumer
// (a Bitmap being filled, the streamed reduction): the format is announced
// once, then the rows follow top to bottom, a batch at a time, so that a
// picture can be reduced without ever being held whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/bitmap/PixelFormat.h"
#include "imaging/bitmap/Rgb.h"

namespace tavistry {

// What a Bitmap of the rows would carry besides its pixels.
struct RowFormat {
  std::int32_t width = 0;
  std::int32_t height = 0;
  PixelFormat pixelFormat = PixelFormat::Bgr24;
  std::vector<Rgb> colourTable;  // indexed formats
  ChannelMasks channelMasks;     // Masked16 and Masked32
  bool transparent = false;      // the transparency key, as a Bitmap carries it
  Rgb transparentColour;
};

class RowSink {
 public:
  virtual ~RowSink() = default;

  // Announces the rows to come; called once, before any row. A sink that
  // cannot take them throws, and the producer stops there.
  virtual void begin(const RowFormat& format) = 0;

  // The next rows, top to bottom; format.height rows come in all, over as
  // many calls as the producer likes. Each pointer holds at least the pixel
  // bytes of one row of the announced format and is valid during the call only.
  virtual void takeRows(std::span<const std::uint8_t* const> rows) = 0;
};

}  // namespace tavistry
