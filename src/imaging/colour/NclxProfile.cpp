// The tables of nclx primaries and transfer curves the conversion knows, and
// the lcms profiles made from them.
#include "imaging/colour/NclxProfile.h"

#include <array>
#include <new>
#include <optional>
#include <string>

namespace tavistry {
namespace {

// The white point of every primaries set below.
constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};

struct PrimariesEntry {
  std::uint16_t code;
  cmsCIExyYTRIPLE primaries;  // red, green, blue chromaticities
};

constexpr std::array kPrimaries = {
    PrimariesEntry{nclx::kPrimariesBt709,
                   {{0.640, 0.330, 1}, {0.300, 0.600, 1}, {0.150, 0.060, 1}}},
    PrimariesEntry{nclx::kPrimariesBt2020,
                   {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}},
    PrimariesEntry{nclx::kPrimariesDisplayP3,
                   {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}},
};

// An lcms parametric curve: its type and parameters. Type 4 is
// Y = (aX + b)^g for X >= d, else cX, with parameters {g, a, b, c, d};
// type 1 is Y = X^g.
struct CurveShape {
  int type;
  std::array<double, 5> parameters;
};

// sRGB's decoding: linear below 0.04045, a 2.4 power above.
constexpr CurveShape kSrgbCurve{4, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}};
// The inverse of BT.709's camera encoding V = 1.099 L^0.45 - 0.099 (4.5 L
// below L = 0.018, that is below V = 0.081).
constexpr CurveShape kBt709Curve{4, {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081}};
constexpr CurveShape kGamma22Curve{1, {2.2}};
constexpr CurveShape kGamma28Curve{1, {2.8}};

std::optional<CurveShape> CurveOfTransfer(std::uint16_t transfer) {
  switch (transfer) {
    case nclx::kTransferSrgb:
      return kSrgbCurve;
    case nclx::kTransferBt709:
    case nclx::kTransferBt601:
    case nclx::kTransferBt2020TenBit:
    case nclx::kTransferBt2020TwelveBit:
      return kBt709Curve;
    case nclx::kTransferGamma22:
      return kGamma22Curve;
    case nclx::kTransferGamma28:
      return kGamma28Curve;
    default:
      return std::nullopt;
  }
}

const cmsCIExyYTRIPLE* PrimariesOf(std::uint16_t code) {
  for (const PrimariesEntry& entry : kPrimaries) {
    if (entry.code == code)
      return &entry.primaries;
  }
  return nullptr;
}

std::string CodePoints(const NclxColours& nclx) {
  return "primaries " + std::to_string(nclx.primaries) + ", transfer " +
         std::to_string(nclx.transfer);
}

lcms::Profile BuildProfile(const cmsCIExyYTRIPLE* primaries, const CurveShape& shape,
                           cmsContext context) {
  const lcms::ToneCurve curve(
      cmsBuildParametricToneCurve(context, shape.type, shape.parameters.data()));
  if (curve == nullptr)
    throw std::bad_alloc();
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  lcms::Profile profile(primaries == nullptr
                            ? cmsCreateGrayProfileTHR(context, &kD65, curve.get())
                            : cmsCreateRGBProfileTHR(context, &kD65, primaries, curves));
  if (profile == nullptr)
    throw std::bad_alloc();
  return profile;
}

}  // namespace

NclxProfile ProfileOfNclx(const NclxColours& nclx, PictureColours colours, cmsContext context) {
  const std::uint16_t transfer =
      nclx.transfer == nclx::kTransferUnspecified ? nclx::kTransferSrgb : nclx.transfer;
  if (transfer == nclx::kTransferPq || transfer == nclx::kTransferHlg)
    return ColourWarning(ColourWarningKind::HighDynamicRange, CodePoints(nclx));
  const std::optional<CurveShape> curve = CurveOfTransfer(transfer);
  if (!curve)
    return ColourWarning(ColourWarningKind::UnknownColourDescription, CodePoints(nclx));

  if (colours == PictureColours::Gray) {
    if (transfer == nclx::kTransferSrgb)
      return NclxMeansSrgb{};
    return BuildProfile(nullptr, *curve, context);
  }

  const std::uint16_t primariesCode =
      nclx.primaries == nclx::kPrimariesUnspecified ? nclx::kPrimariesBt709 : nclx.primaries;
  const cmsCIExyYTRIPLE* primaries = PrimariesOf(primariesCode);
  if (primaries == nullptr)
    return ColourWarning(ColourWarningKind::UnknownColourDescription, CodePoints(nclx));
  if (primariesCode == nclx::kPrimariesBt709 && transfer == nclx::kTransferSrgb)
    return NclxMeansSrgb{};
  return BuildProfile(primaries, *curve, context);
}

}  // namespace tavistry
