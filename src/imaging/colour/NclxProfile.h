// An nclx description turned into what the conversion needs: nothing when
// it means sRGB, an lcms profile built from its primaries and transfer curve,
// or the reason it is not converted.
#pragma once

#include <variant>

#include "imaging/colour/ColourDescription.h"
#include "imaging/colour/ColourWarning.h"
#include "imaging/colour/LcmsHandles.h"

namespace tavistry {

// sRGB itself: nothing to convert.
struct NclxMeansSrgb {};

using NclxProfile = std::variant<NclxMeansSrgb, lcms::Profile, ColourWarning>;

// Unspecified code points (2) are taken as sRGB's: BT.709 primaries and the
// sRGB curve. Primaries: BT.709, BT.2020, Display P3 (D65 white). Transfer:
// sRGB, the BT.709 curve (1, 6, 14, 15; its camera encoding undone exactly),
// gamma 2.2 and 2.8. A gray picture has no primaries: only its transfer
// counts, and gives a gray profile. PQ and HLG give HighDynamicRange, any
// other code point UnknownColourDescription. Throws std::bad_alloc when lcms
// cannot build the profile.
NclxProfile ProfileOfNclx(const NclxColours& nclx, PictureColours colours, cmsContext context);

}  // namespace tavistry
