// A picture's conversion to sRGB, ready to apply to the picture once it is
// fitted (so it costs only the fitted pixels). PlanColourConversion makes it;
// copies share one immutable converter, so the same conversion may serve the
// slot thumbnail and the sheet, on several threads at once.
#pragma once

#include <memory>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/colour/RowColourMap.h"

namespace tavistry {

class ColourConversion {
 public:
  explicit ColourConversion(std::shared_ptr<const RowColourMap> map);

  // Converts picture's colours in place:
  // - 24 bits: every pixel;
  // - indexed: the colour table, which first grows to every index the format
  //   has (new entries black, as such indices read), so the pixels and the
  //   format stay and each pixel gets the colour its 24-bit form would;
  // - 16 and 32 bits: converted to 24 bits first.
  // With a transparency key, pixels (or entries) of the key colour keep it,
  // and a converted colour that would land on the key moves one step of blue
  // off it, so exactly the pixels left undrawn before are left undrawn after.
  // Throws std::bad_alloc.
  void apply(Bitmap& picture) const;

 private:
  void convertPixels(Bitmap& picture) const;
  void convertColourTable(Bitmap& picture) const;

  std::shared_ptr<const RowColourMap> map_;
};

}  // namespace tavistry
