// What the colour tests compare with: pictures converted by lcms called by
// hand, a picture with colours from everywhere in the cube, and plan checks.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/colour/ColourDescription.h"
#include "imaging/colour/ColourPlan.h"

namespace tavistry::test {

// A 24-bit picture of scattered colours, with black, white, the primaries and
// grays among them.
Bitmap VariedPicture(std::int32_t width, std::int32_t height);

// A 24-bit picture of the 256 gray levels, R = G = B, one a column, twice over.
Bitmap GrayLevelsPicture();

// picture (24 bits) converted to sRGB by lcms directly: the profile's colour
// space read as RGB or as gray (the blue sample), relative colorimetric.
Bitmap ConvertedByLcms(const Bitmap& picture, const std::vector<std::uint8_t>& profile,
                       PictureColours colours);

// The largest difference of any sample between two 24-bit pictures of one size.
int LargestDifference(const Bitmap& a, const Bitmap& b);

// The conversion a plan holds; fails the test (and returns nothing) otherwise.
const ColourConversion* ConversionOf(const ColourPlan& plan);

// picture after the plan's conversion.
Bitmap Applied(const ColourPlan& plan, Bitmap picture);

}  // namespace tavistry::test
