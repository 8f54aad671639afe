// ICC profiles made by Little CMS for tests and fuzzing seeds: the RGB spaces
// cameras and phones tag pictures with, sRGB written in different ways, gray,
// and profiles that fit no RGB picture.
#pragma once

#include <cstdint>
#include <vector>

#include "support/NamedFile.h"

namespace tavistry::test {

using ProfileBytes = std::vector<std::uint8_t>;

// sRGB three ways: lcms's own (version 4, parametric curves); from BT.709
// primaries and D65 with a parametric curve, as version 2; and as version 2
// with the colorants written to four decimals and 1024-entry table curves.
ProfileBytes LcmsSrgbProfile();
ProfileBytes SrgbFromPrimariesProfile();
ProfileBytes SrgbTableCurveProfile();

// Display P3 (P3 primaries, D65 white, the sRGB curve), as phones write it.
ProfileBytes DisplayP3Profile();
// Adobe RGB (1998): its primaries, D65 white, gamma 563/256.
ProfileBytes AdobeRgbProfile();
// Gray with a 2.2 gamma curve, and gray with the sRGB curve.
ProfileBytes GrayGamma22Profile();
ProfileBytes GraySrgbCurveProfile();
// A printer's CMYK profile (tables both ways between CMYK and Lab).
ProfileBytes CmykProfile();
// An RGB to RGB device link (straight curves): RGB, but no picture's space.
ProfileBytes RgbDeviceLinkProfile();

// Every profile above, named, for the profile fuzz target.
std::vector<NamedFile> ColourProfileSeedFiles();

}  // namespace tavistry::test
