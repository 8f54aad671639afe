// ICC profiles made by Little CMS for tests and fuzzing seeds: the RGB spaces
// cameras and phones tag pictures with, sRGB written in different ways, gray,
// and profiles that fit no RGB picture; and JPEG and PNG files carrying them.
#pragma once

#include <cstddef>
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

// The payloads of the APP2 "ICC_PROFILE" segments that carry profile in
// pieces of at most pieceBytes (65519 fill a segment), numbered 1, 2, ... in
// order.
std::vector<std::vector<std::uint8_t>> JpegIccSegments(const ProfileBytes& profile,
                                                       std::size_t pieceBytes = 65519);

// jpeg with APP2 segments of payloads after its start marker, in the order
// given.
std::vector<std::uint8_t> WithApp2Segments(const std::vector<std::uint8_t>& jpeg,
                                           const std::vector<std::vector<std::uint8_t>>& payloads);

// jpeg carrying profile in APP2 segments of at most pieceBytes of it each.
std::vector<std::uint8_t> WithJpegIccProfile(const std::vector<std::uint8_t>& jpeg,
                                             const ProfileBytes& profile,
                                             std::size_t pieceBytes = 65519);

// The payload of an iCCP chunk that carries profile: a name, its zero byte,
// the compression method and the deflated profile.
std::vector<std::uint8_t> PngIccpPayload(const ProfileBytes& profile);

// png carrying profile in an iCCP chunk before its image data.
std::vector<std::uint8_t> WithPngIccProfile(const std::vector<std::uint8_t>& png,
                                            const ProfileBytes& profile);

// Every profile above, named, for the profile fuzz target.
std::vector<NamedFile> ColourProfileSeedFiles();

// Small JPEG and PNG files carrying profiles (whole, in several segments,
// gray, cut short), for the decoders' and the picture's fuzz targets.
std::vector<NamedFile> ColourTaggedSeedFiles();

}  // namespace tavistry::test
