// The comparisons behind DescribesSrgb: colorant tags against lcms's sRGB,
// curves sampled and encoded again with sRGB's own formula.
#include "imaging/colour/SrgbProfileMatch.h"

#include <array>
#include <cmath>

namespace tavistry {
namespace {

// Enough samples to land between the entries of any table curve in use
// (1024 or 4096 entries hit the same positions every fourth sample).
constexpr int kCurveSamples = 4097;

// The sRGB encoding of a linear value in [0, 1] (IEC 61966-2-1).
double SrgbEncode(double linear) {
  if (linear <= 0.0031308)
    return 12.92 * linear;
  return 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

bool IsSrgbCurve(const cmsToneCurve* curve) {
  if (curve == nullptr)
    return false;
  for (int i = 0; i < kCurveSamples; ++i) {
    const double level = static_cast<double>(i) / (kCurveSamples - 1);
    const double linear = cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(level));
    if (!(std::abs(SrgbEncode(linear) - level) * 255 <= kCurveToleranceInLevels))
      return false;
  }
  return true;
}

bool SameColorant(const cmsCIEXYZ* a, const cmsCIEXYZ* b) {
  return a != nullptr && b != nullptr && std::abs(a->X - b->X) <= kColorantTolerance &&
         std::abs(a->Y - b->Y) <= kColorantTolerance && std::abs(a->Z - b->Z) <= kColorantTolerance;
}

// lcms turns input into PCS through the first of these it finds for the
// relative colorimetric intent, before any matrix or curve.
bool HasTableForRelativeIntent(cmsHPROFILE profile) {
  return cmsIsTag(profile, cmsSigDToB1Tag) || cmsIsTag(profile, cmsSigAToB1Tag) ||
         cmsIsTag(profile, cmsSigAToB0Tag);
}

}  // namespace

bool DescribesSrgb(cmsHPROFILE rgbProfile, cmsHPROFILE srgb) {
  if (HasTableForRelativeIntent(rgbProfile) || !cmsIsMatrixShaper(rgbProfile))
    return false;
  constexpr std::array kColorants = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                     cmsSigBlueColorantTag};
  for (const cmsTagSignature tag : kColorants) {
    if (!SameColorant(static_cast<const cmsCIEXYZ*>(cmsReadTag(rgbProfile, tag)),
                      static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag))))
      return false;
  }
  constexpr std::array kCurves = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  for (const cmsTagSignature tag : kCurves) {
    if (!IsSrgbCurve(static_cast<const cmsToneCurve*>(cmsReadTag(rgbProfile, tag))))
      return false;
  }
  return true;
}

bool DescribesSrgbGray(cmsHPROFILE grayProfile) {
  return !HasTableForRelativeIntent(grayProfile) &&
         IsSrgbCurve(static_cast<const cmsToneCurve*>(cmsReadTag(grayProfile, cmsSigGrayTRCTag)));
}

}  // namespace tavistry
