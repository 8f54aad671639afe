// Why a picture's colour description was set aside and the picture drawn with
// its colours as stored: a kind the front ends word themselves, and the
// detail behind it.
#pragma once

#include <string>
#include <utility>

namespace tavistry {

enum class ColourWarningKind {
  DamagedProfile,            // the bytes are no ICC profile, or fewer than its header declares
  MismatchedProfile,         // a profile for other colour channels than the picture's
                             // (a CMYK profile on an RGB picture, an RGB one on a gray picture)
  UnusableProfile,           // a profile of the right channels that gives no conversion
                             // (a device link, missing or unreadable tags)
  HighDynamicRange,          // an nclx PQ or HLG transfer, which a JPEG sheet cannot show
  UnknownColourDescription,  // nclx code points outside those converted
};

struct ColourWarning {
  ColourWarning() = default;
  ColourWarning(ColourWarningKind warningKind, std::string text)
      : kind(warningKind), detail(std::move(text)) {}

  ColourWarningKind kind = ColourWarningKind::DamagedProfile;
  // In English: lcms's own reason, or the field at fault and its value
  // ("colour space CMYK", "primaries 5, transfer 8"); may be empty.
  std::string detail;

  friend bool operator==(const ColourWarning&, const ColourWarning&) = default;
};

}  // namespace tavistry
