// Whether an ICC profile describes sRGB, told by what it describes rather
// than by its name: an RGB profile by its colorants and tone curves, a gray
// one by its tone curve. Converting a picture with such a profile would move
// no colour by more than rounding, so it is left as stored, bit for bit.
#pragma once

#include <lcms2.h>

namespace tavistry {

// Whether the RGB profile is a matrix-shaper one (lcms uses no table of its
// own for the relative colorimetric intent) whose colorants are srgb's, each
// within kColorantTolerance, and whose three curves are the sRGB curve. srgb
// is lcms's built-in sRGB profile.
bool DescribesSrgb(cmsHPROFILE rgbProfile, cmsHPROFILE srgb);

// Whether the gray profile's tone curve is the sRGB curve, the gray of which
// sRGB's gray levels are made; such a profile maps every level to itself.
bool DescribesSrgbGray(cmsHPROFILE grayProfile);

// Colorants are D50 XYZ; sRGB profiles in use differ from one another by
// about 1e-4 (fixed-point rounding, D65 written to four or five digits),
// while the nearest other RGB space differs by more than 0.05. Half a
// thousandth keeps every sRGB and moves a saturated colour's zero channel by
// at most a few levels.
inline constexpr double kColorantTolerance = 0.0005;

// A curve is sRGB's when, encoded again by the sRGB curve, every sampled
// level comes back within half an 8-bit level of where it started: the
// conversion could only round it back.
inline constexpr double kCurveToleranceInLevels = 0.5;

}  // namespace tavistry
