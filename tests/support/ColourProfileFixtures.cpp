// The profiles of ColourProfileFixtures.h, each built with lcms and saved to
// memory.
#include "support/ColourProfileFixtures.h"

#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "imaging/colour/LcmsHandles.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"

namespace tavistry::test {
namespace {

using Profile = lcms::Profile;
using Curve = lcms::ToneCurve;
struct PipelineFree {
  // Frees a pipeline on every path, including a throw while its table is built and filled.
  void operator()(cmsPipeline* pipeline) const noexcept { cmsPipelineFree(pipeline); }
};
using Pipeline = std::unique_ptr<cmsPipeline, PipelineFree>;

template <typename T>
T Checked(T made, const char* what) {
  // Every lcms constructor result passes through here. A null result becomes a runtime_error
  // naming what was being made; otherwise the value is returned unchanged.
  if (!made)
    throw std::runtime_error(std::string("lcms could not make ") + what);
  return made;
}

// Where an ICC header keeps its creation date and time: six 16-bit numbers.
constexpr std::size_t kHeaderDateOffset = 24;
// Six 16-bit fields make 12 bytes.
constexpr std::size_t kHeaderDateBytes = 12;

// lcms stamps a profile with the time it was made, so two profiles made a
// second apart would differ; fixtures get the same bytes every time.
ProfileBytes Save(const Profile& profile) {
  cmsUInt32Number size = 0;
  // The first call, with a null buffer, only reports the size; the second writes into a buffer of
  // that size.
  if (!cmsSaveProfileToMem(profile.get(), nullptr, &size))
    throw std::runtime_error("lcms could not size a profile");
  ProfileBytes bytes(size);
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
    throw std::runtime_error("lcms could not save a profile");
  std::fill_n(bytes.begin() + kHeaderDateOffset, kHeaderDateBytes, std::uint8_t{0});
  return bytes;
}

// The D65 white point in xyY. The primaries below are given with Y of 1.
constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kBt709Primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
constexpr cmsCIExyYTRIPLE kP3Primaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
constexpr cmsCIExyYTRIPLE kAdobePrimaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};

Curve SrgbCurve() {
  // This is lcms parametric type 4: Y = (aX+b)^g for X at or above d, otherwise cX. Here g is 2.4,
  // a is 1/1.055, b is 0.055/1.055, c is 1/12.92 and d is 0.04045.
  const double parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  return Curve(Checked(cmsBuildParametricToneCurve(nullptr, 4, parameters), "the sRGB curve"));
}

Curve GammaCurve(double gamma) {
  return Curve(Checked(cmsBuildGamma(nullptr, gamma), "a gamma curve"));
}

ProfileBytes RgbProfile(const cmsCIExyYTRIPLE& primaries, const Curve& curve,
                        double version = 4.3) {
  // One curve serves all three channels. The version defaults to 4.3 unless a caller asks for 2.1.
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  const Profile profile(Checked(cmsCreateRGBProfile(&kD65, &primaries, curves), "an RGB profile"));
  cmsSetProfileVersion(profile.get(), version);
  return Save(profile);
}

ProfileBytes GrayProfile(const Curve& curve) {
  // Gray profiles take the D50 white point rather than D65.
  const Profile profile(Checked(cmsCreateGrayProfile(cmsD50_xyY(), curve.get()), "a gray profile"));
  return Save(profile);
}

// The curve sampled at 1024 evenly spaced levels, as older profiles store it.
Curve TableOf(const Curve& curve) {
  std::array<cmsUInt16Number, 1024> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Level i is i/1023, and each result is rounded to 16 bits; at i = 1023 the level is 1 and the
    // entry is 65535 for these curves.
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
  // L is 100(1-k)(1-0.3(c+m+y)), a is 60(m-c) and b is 60(y-m). No ink gives L 100, a 0, b 0; full
  // black gives L 0.
  cmsCIELab lab{100 * (1 - k) * (1 - 0.3 * (c + m + y)), 60 * (m - c), 60 * (y - m)};
  cmsFloat2LabEncoded(out, &lab);
  return TRUE;
}

cmsInt32Number LabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  cmsCIELab lab;
  cmsLabEncoded2Float(&lab, in);
  // This is a rough inverse, not an exact one: black comes from L, cyan and magenta from a, and
  // yellow from b, each offset by 0.2 and clamped to 0..1. L 100 with a = b = 0 gives cyan,
  // magenta and yellow of 13107 and no black.
  const double k = std::clamp(1 - lab.L / 100, 0.0, 1.0);
  out[0] = static_cast<cmsUInt16Number>(std::clamp(-lab.a / 120 + 0.2, 0.0, 1.0) * 65535);
  out[1] = static_cast<cmsUInt16Number>(std::clamp(lab.a / 120 + 0.2, 0.0, 1.0) * 65535);
  out[2] = static_cast<cmsUInt16Number>(std::clamp(lab.b / 120 + 0.2, 0.0, 1.0) * 65535);
  out[3] = static_cast<cmsUInt16Number>(k * 65535);
  return TRUE;
}

Pipeline TablePipeline(cmsUInt32Number inputs, cmsUInt32Number outputs, cmsSAMPLER16 sampler) {
  Pipeline pipeline(Checked(cmsPipelineAlloc(nullptr, inputs, outputs), "a pipeline"));
  // The table has 5 grid points per input, so four inputs give 625 nodes, each filled by the
  // sampler.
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
  // A bare profile filled by hand as a version 2 RGB display profile with an XYZ connection space.
  const Profile profile(Checked(cmsCreateProfilePlaceholder(nullptr), "a profile"));
  cmsSetProfileVersion(profile.get(), 2.1);
  cmsSetDeviceClass(profile.get(), cmsSigDisplayClass);
  cmsSetColorSpace(profile.get(), cmsSigRgbData);
  cmsSetPCS(profile.get(), cmsSigXYZData);
  // These are the sRGB colorants adapted to D50 and written to four decimals.
  const cmsCIEXYZ red{0.4361, 0.2225, 0.0139}, green{0.3851, 0.7169, 0.0971},
      blue{0.1431, 0.0606, 0.7141};
  const Curve curve = TableOf(SrgbCurve());
  // The green and blue curves are links to the red tag, so the table curve is stored once.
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
  // 563/256 is about 2.199.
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
  // An output-class CMYK profile with a Lab connection space; the AToB0 and BToA0 tags carry the
  // two tables.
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
  // A gamma of 1.0 is the identity curve.
  const Curve straight = GammaCurve(1.0);
  cmsToneCurve* curves[3] = {straight.get(), straight.get(), straight.get()};
  const Profile profile(
      Checked(cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves), "a device link"));
  return Save(profile);
}

std::vector<std::vector<std::uint8_t>> JpegIccSegments(const ProfileBytes& profile,
                                                       std::size_t pieceBytes) {
  // The count rounds up: 700 bytes in 300-byte pieces give 3 pieces of 300, 300 and 100. An empty
  // profile gives no payloads. More than 255 pieces are refused because the count is stored in one
  // byte.
  const std::size_t count = (profile.size() + pieceBytes - 1) / pieceBytes;
  if (count > 255)
    throw std::invalid_argument("profile in more than 255 pieces");
  std::vector<std::vector<std::uint8_t>> payloads;
  for (std::size_t i = 0; i < count; ++i) {
    // The 11 letters plus their zero make 12 bytes, followed by the 1-based piece number and the
    // total count.
    static constexpr char kTag[] = "ICC_PROFILE";  // with its zero byte
    std::vector<std::uint8_t> payload(std::begin(kTag), std::end(kTag));
    payload.push_back(static_cast<std::uint8_t>(i + 1));
    payload.push_back(static_cast<std::uint8_t>(count));
    const auto from = profile.begin() + static_cast<std::ptrdiff_t>(i * pieceBytes);
    // The last piece stops at the end of the profile.
    const auto to = profile.begin() +
                    static_cast<std::ptrdiff_t>(std::min(profile.size(), (i + 1) * pieceBytes));
    payload.insert(payload.end(), from, to);
    payloads.push_back(std::move(payload));
  }
  return payloads;
}

std::vector<std::uint8_t> WithApp2Segments(const std::vector<std::uint8_t>& jpeg,
                                           const std::vector<std::vector<std::uint8_t>>& payloads) {
  std::vector<std::uint8_t> file = jpeg;
  // Each goes right after the start marker, so the last inserted comes first.
  for (auto payload = payloads.rbegin(); payload != payloads.rend(); ++payload)
    file = WithJpegSegment(file, 0xE2, *payload);
  return file;
}

std::vector<std::uint8_t> WithJpegIccProfile(const std::vector<std::uint8_t>& jpeg,
                                             const ProfileBytes& profile, std::size_t pieceBytes) {
  return WithApp2Segments(jpeg, JpegIccSegments(profile, pieceBytes));
}

std::vector<std::uint8_t> PngIccpPayload(const ProfileBytes& profile) {
  // The name "icc", its terminating zero, and compression method 0.
  std::vector<std::uint8_t> payload{'i', 'c', 'c', 0, 0};  // name, its end, deflate
  // compressBound sizes the buffer for the worst case; compress then sets deflatedBytes to the
  // real length, and only that much is appended.
  uLongf deflatedBytes = compressBound(static_cast<uLong>(profile.size()));
  std::vector<std::uint8_t> deflated(deflatedBytes);
  if (compress(deflated.data(), &deflatedBytes, profile.data(),
               static_cast<uLong>(profile.size())) != Z_OK) {
    throw std::runtime_error("zlib could not deflate a profile");
  }
  payload.insert(payload.end(), deflated.begin(),
                 deflated.begin() + static_cast<std::ptrdiff_t>(deflatedBytes));
  return payload;
}

std::vector<std::uint8_t> WithPngIccProfile(const std::vector<std::uint8_t>& png,
                                            const ProfileBytes& profile) {
  // The chunk goes before the image data because PNG requires iCCP to come before IDAT.
  return WithChunkBefore(png, "IDAT", "iCCP", PngIccpPayload(profile));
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

std::vector<NamedFile> ColourTaggedSeedFiles() {
  // A 16 x 8 colour JPEG, 4:2:0, at quality 80, shared by the colour entries below.
  const std::vector<std::uint8_t> colour = MakeJpeg(16, 8, JpegLayout::Ycc420, 80);
  PngRecipe rgba = MakePngRecipe(8, 4, 6, 8);
  rgba.samples = PatternSamples(rgba);
  PngRecipe gray = MakePngRecipe(8, 4, 0, 8);
  gray.samples = PatternSamples(gray);
  // Half a profile, so the size in its header claims more bytes than are carried.
  ProfileBytes truncated = DisplayP3Profile();
  truncated.resize(truncated.size() / 2);
  return {
      {"display-p3-two-segments.jpg", WithJpegIccProfile(colour, DisplayP3Profile(), 300)},
      {"gray-gamma-2.2.jpg",
       WithJpegIccProfile(MakeJpeg(16, 8, JpegLayout::Gray, 80), GrayGamma22Profile())},
      {"truncated-profile.jpg", WithJpegIccProfile(colour, truncated)},
      {"adobe-rgb-alpha.png", WithPngIccProfile(WritePng(rgba), AdobeRgbProfile())},
      {"gray-gamma-2.2.png", WithPngIccProfile(WritePng(gray), GrayGamma22Profile())},
  };
}

}  // namespace tavistry::test
