// The profiles of ColourProfileFixtures.h, each built with lcms and saved to
// memory.
#include "support/ColourProfileFixtures.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "imaging/colour/LcmsHandles.h"

namespace tavistry::test {
namespace {

using Profile = lcms::Profile;
using Curve = lcms::ToneCurve;
struct PipelineFree {
  void operator()(cmsPipeline* pipeline) const noexcept { cmsPipelineFree(pipeline); }
};
using Pipeline = std::unique_ptr<cmsPipeline, PipelineFree>;

template <typename T>
T Checked(T made, const char* what) {
  if (!made)
    throw std::runtime_error(std::string("lcms could not make ") + what);
  return made;
}

ProfileBytes Save(const Profile& profile) {
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile.get(), nullptr, &size))
    throw std::runtime_error("lcms could not size a profile");
  ProfileBytes bytes(size);
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
    throw std::runtime_error("lcms could not save a profile");
  return bytes;
}

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kBt709Primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
constexpr cmsCIExyYTRIPLE kP3Primaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
constexpr cmsCIExyYTRIPLE kAdobePrimaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};

Curve SrgbCurve() {
  const double parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  return Curve(Checked(cmsBuildParametricToneCurve(nullptr, 4, parameters), "the sRGB curve"));
}

Curve GammaCurve(double gamma) {
  return Curve(Checked(cmsBuildGamma(nullptr, gamma), "a gamma curve"));
}

ProfileBytes RgbProfile(const cmsCIExyYTRIPLE& primaries, const Curve& curve,
                        double version = 4.3) {
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  const Profile profile(Checked(cmsCreateRGBProfile(&kD65, &primaries, curves), "an RGB profile"));
  cmsSetProfileVersion(profile.get(), version);
  return Save(profile);
}

ProfileBytes GrayProfile(const Curve& curve) {
  const Profile profile(Checked(cmsCreateGrayProfile(cmsD50_xyY(), curve.get()), "a gray profile"));
  return Save(profile);
}

// The curve sampled at 1024 evenly spaced levels, as older profiles store it.
Curve TableOf(const Curve& curve) {
  std::array<cmsUInt16Number, 1024> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double level = static_cast<double>(i) / (table.size() - 1);
    const double linear = cmsEvalToneCurveFloat(curve.get(), static_cast<cmsFloat32Number>(level));
    table[i] = static_cast<cmsUInt16Number>(std::lround(linear * 65535));
  }
  return Curve(
      Checked(cmsBuildTabulatedToneCurve16(nullptr, table.size(), table.data()), "a table curve"));
}

// A naive printer: ink darkens each of the three colours it absorbs.
cmsInt32Number CmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
  cmsCIELab lab{100 * (1 - k) * (1 - 0.3 * (c + m + y)), 60 * (m - c), 60 * (y - m)};
  cmsFloat2LabEncoded(out, &lab);
  return TRUE;
}

cmsInt32Number LabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  cmsCIELab lab;
  cmsLabEncoded2Float(&lab, in);
  const double k = std::clamp(1 - lab.L / 100, 0.0, 1.0);
  out[0] = static_cast<cmsUInt16Number>(std::clamp(-lab.a / 120 + 0.2, 0.0, 1.0) * 65535);
  out[1] = static_cast<cmsUInt16Number>(std::clamp(lab.a / 120 + 0.2, 0.0, 1.0) * 65535);
  out[2] = static_cast<cmsUInt16Number>(std::clamp(lab.b / 120 + 0.2, 0.0, 1.0) * 65535);
  out[3] = static_cast<cmsUInt16Number>(k * 65535);
  return TRUE;
}

Pipeline TablePipeline(cmsUInt32Number inputs, cmsUInt32Number outputs, cmsSAMPLER16 sampler) {
  Pipeline pipeline(Checked(cmsPipelineAlloc(nullptr, inputs, outputs), "a pipeline"));
  cmsStage* table =
      Checked(cmsStageAllocCLut16bit(nullptr, 5, inputs, outputs, nullptr), "a table");
  if (!cmsStageSampleCLut16bit(table, sampler, nullptr, 0) ||
      !cmsPipelineInsertStage(pipeline.get(), cmsAT_END, table))
    throw std::runtime_error("lcms could not fill a table");
  return pipeline;
}

}  // namespace

ProfileBytes LcmsSrgbProfile() {
  const Profile profile(Checked(cmsCreate_sRGBProfile(), "the sRGB profile"));
  return Save(profile);
}

ProfileBytes SrgbFromPrimariesProfile() {
  return RgbProfile(kBt709Primaries, SrgbCurve(), 2.1);
}

ProfileBytes SrgbTableCurveProfile() {
  const Profile profile(Checked(cmsCreateProfilePlaceholder(nullptr), "a profile"));
  cmsSetProfileVersion(profile.get(), 2.1);
  cmsSetDeviceClass(profile.get(), cmsSigDisplayClass);
  cmsSetColorSpace(profile.get(), cmsSigRgbData);
  cmsSetPCS(profile.get(), cmsSigXYZData);
  const cmsCIEXYZ red{0.4361, 0.2225, 0.0139}, green{0.3851, 0.7169, 0.0971},
      blue{0.1431, 0.0606, 0.7141};
  const Curve curve = TableOf(SrgbCurve());
  if (!cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ()) ||
      !cmsWriteTag(profile.get(), cmsSigRedColorantTag, &red) ||
      !cmsWriteTag(profile.get(), cmsSigGreenColorantTag, &green) ||
      !cmsWriteTag(profile.get(), cmsSigBlueColorantTag, &blue) ||
      !cmsWriteTag(profile.get(), cmsSigRedTRCTag, curve.get()) ||
      !cmsLinkTag(profile.get(), cmsSigGreenTRCTag, cmsSigRedTRCTag) ||
      !cmsLinkTag(profile.get(), cmsSigBlueTRCTag, cmsSigRedTRCTag))
    throw std::runtime_error("lcms could not write the sRGB tags");
  return Save(profile);
}

ProfileBytes DisplayP3Profile() {
  return RgbProfile(kP3Primaries, SrgbCurve());
}

ProfileBytes AdobeRgbProfile() {
  return RgbProfile(kAdobePrimaries, GammaCurve(563.0 / 256), 2.1);
}

ProfileBytes GrayGamma22Profile() {
  return GrayProfile(GammaCurve(2.2));
}

ProfileBytes GraySrgbCurveProfile() {
  return GrayProfile(SrgbCurve());
}

ProfileBytes CmykProfile() {
  const Profile profile(Checked(cmsCreateProfilePlaceholder(nullptr), "a profile"));
  cmsSetProfileVersion(profile.get(), 2.1);
  cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
  cmsSetColorSpace(profile.get(), cmsSigCmykData);
  cmsSetPCS(profile.get(), cmsSigLabData);
  const Pipeline toLab = TablePipeline(4, 3, CmykToLab);
  const Pipeline fromLab = TablePipeline(3, 4, LabToCmyk);
  if (!cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ()) ||
      !cmsWriteTag(profile.get(), cmsSigAToB0Tag, toLab.get()) ||
      !cmsWriteTag(profile.get(), cmsSigBToA0Tag, fromLab.get()))
    throw std::runtime_error("lcms could not write the CMYK tables");
  return Save(profile);
}

ProfileBytes RgbDeviceLinkProfile() {
  const Curve straight = GammaCurve(1.0);
  cmsToneCurve* curves[3] = {straight.get(), straight.get(), straight.get()};
  const Profile profile(
      Checked(cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves), "a device link"));
  return Save(profile);
}

std::vector<NamedFile> ColourProfileSeedFiles() {
  return {
      {"srgb-lcms.icc", LcmsSrgbProfile()},
      {"srgb-primaries-v2.icc", SrgbFromPrimariesProfile()},
      {"srgb-table-curve-v2.icc", SrgbTableCurveProfile()},
      {"display-p3.icc", DisplayP3Profile()},
      {"adobe-rgb.icc", AdobeRgbProfile()},
      {"gray-gamma-2.2.icc", GrayGamma22Profile()},
      {"gray-srgb-curve.icc", GraySrgbCurveProfile()},
      {"cmyk.icc", CmykProfile()},
      {"rgb-device-link.icc", RgbDeviceLinkProfile()},
  };
}

}  // namespace tavistry::test
