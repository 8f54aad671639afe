// The decision from description to plan: profile checks in the order a
// reader of the profile meets them, then lcms builds the transform.
#include "imaging/colour/ColourPlan.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "imaging/colour/GrayToneTable.h"
#include "imaging/colour/LcmsHandles.h"
#include "imaging/colour/NclxProfile.h"
#include "imaging/colour/ProfileTransform.h"
#include "imaging/colour/SrgbProfileMatch.h"

namespace tavistry {
namespace {

// The fixed header every ICC profile starts with: its first four bytes are
// the profile's size, big-endian, and "acsp" stands at byte 36.
constexpr std::size_t kIccHeaderBytes = 128;
constexpr std::size_t kIccMagicOffset = 36;
constexpr std::uint8_t kIccMagic[] = {'a', 'c', 's', 'p'};

// Relative colorimetric, without black point compensation: the picture's
// white becomes sRGB's white, colours sRGB can show keep their colour and the
// others are clipped. No cache, so that one transform serves several threads
// at once.
constexpr cmsUInt32Number kIntent = INTENT_RELATIVE_COLORIMETRIC;
constexpr cmsUInt32Number kTransformFlags = cmsFLAGS_NOCACHE;

std::string SignatureText(std::uint32_t signature) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<char>((signature >> shift) & 0xFF);
    text += byte >= 0x20 && byte < 0x7F ? byte : '?';
  }
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

std::uint32_t DeclaredSize(const std::vector<std::uint8_t>& bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// A profile and the session it was opened in. The members end in reverse
// order: the profile before its session.
struct ProfileInSession {
  std::unique_ptr<lcms::Session> session;
  lcms::Profile profile;
};

// Either the colours stay or lcms builds the transform to sRGB, which then
// takes the session along.
ColourPlan PlanFromProfile(ProfileInSession opened, PictureColours colours) {
  lcms::Session& session = *opened.session;
  const cmsHPROFILE profile = opened.profile.get();
  const lcms::Profile srgb(cmsCreate_sRGBProfileTHR(session.context()));
  if (srgb == nullptr)
    throw std::bad_alloc();

  if (colours == PictureColours::Gray) {
    if (DescribesSrgbGray(profile))
      return ColoursAreSrgb{};
    const lcms::Transform transform(cmsCreateTransformTHR(
        session.context(), profile, TYPE_GRAY_8, srgb.get(), TYPE_BGR_8, kIntent, kTransformFlags));
    if (transform == nullptr)
      return ColourWarning(ColourWarningKind::UnusableProfile, session.lastError());
    return ColourConversion(std::make_shared<const GrayToneTable>(transform.get()));
  }

  if (DescribesSrgb(profile, srgb.get()))
    return ColoursAreSrgb{};
  lcms::Transform transform(cmsCreateTransformTHR(
      session.context(), profile, TYPE_BGR_8, srgb.get(), TYPE_BGR_8, kIntent, kTransformFlags));
  if (transform == nullptr)
    return ColourWarning(ColourWarningKind::UnusableProfile, session.lastError());
  return ColourConversion(
      std::make_shared<const ProfileTransform>(std::move(opened.session), std::move(transform)));
}

ColourPlan PlanIcc(const IccProfile& icc, PictureColours colours) {
  const std::vector<std::uint8_t>& bytes = icc.bytes;
  if (bytes.size() < kIccHeaderBytes) {
    return ColourWarning(ColourWarningKind::DamagedProfile,
                         std::to_string(bytes.size()) + " bytes, shorter than a profile header");
  }
  if (!std::equal(std::begin(kIccMagic), std::end(kIccMagic), bytes.begin() + kIccMagicOffset))
    return ColourWarning(ColourWarningKind::DamagedProfile, "no ICC profile signature");
  const std::uint32_t declared = DeclaredSize(bytes);
  if (declared > bytes.size()) {
    return ColourWarning(ColourWarningKind::DamagedProfile,
                         "truncated: " + std::to_string(bytes.size()) + " of " +
                             std::to_string(declared) + " bytes");
  }

  ProfileInSession opened{std::make_unique<lcms::Session>(), nullptr};
  // The declared size, not the bytes given: a JPEG's joined segments may
  // carry padding after the profile.
  opened.profile.reset(cmsOpenProfileFromMemTHR(opened.session->context(), bytes.data(), declared));
  if (opened.profile == nullptr)
    return ColourWarning(ColourWarningKind::DamagedProfile, opened.session->lastError());

  // Header fields as plain numbers: a damaged header holds values no lcms
  // enumerator has.
  const cmsHPROFILE profile = opened.profile.get();
  const auto space = static_cast<std::uint32_t>(cmsGetColorSpace(profile));
  const std::uint32_t wanted = colours == PictureColours::Gray ? cmsSigGrayData : cmsSigRgbData;
  if (space != wanted)
    return ColourWarning(ColourWarningKind::MismatchedProfile,
                         "colour space " + SignatureText(space));

  const auto deviceClass = static_cast<std::uint32_t>(cmsGetDeviceClass(profile));
  if (deviceClass == cmsSigLinkClass || deviceClass == cmsSigAbstractClass ||
      deviceClass == cmsSigNamedColorClass) {
    return ColourWarning(ColourWarningKind::UnusableProfile,
                         "profile class " + SignatureText(deviceClass));
  }
  return PlanFromProfile(std::move(opened), colours);
}

ColourPlan PlanNclx(const NclxColours& nclx, PictureColours colours) {
  ProfileInSession opened{std::make_unique<lcms::Session>(), nullptr};
  NclxProfile built = ProfileOfNclx(nclx, colours, opened.session->context());
  if (auto* warning = std::get_if<ColourWarning>(&built))
    return std::move(*warning);
  if (std::holds_alternative<NclxMeansSrgb>(built))
    return ColoursAreSrgb{};
  opened.profile = std::move(std::get<lcms::Profile>(built));
  return PlanFromProfile(std::move(opened), colours);
}

}  // namespace

ColourPlan PlanColourConversion(const ColourDescription& description, PictureColours colours) {
  if (const auto* icc = std::get_if<IccProfile>(&description))
    return PlanIcc(*icc, colours);
  if (const auto* nclx = std::get_if<NclxColours>(&description))
    return PlanNclx(*nclx, colours);
  return ColoursAreSrgb{};
}

void ApplyColourPlan(const ColourPlan& plan, Bitmap& picture) {
  if (const auto* conversion = std::get_if<ColourConversion>(&plan))
    conversion->apply(picture);
}

}  // namespace tavistry
