// What to do with a picture's colours, decided once from its colour
// description: nothing (no description, or one that means sRGB), a
// conversion to sRGB with the relative colorimetric intent, or nothing with a
// warning (a description that cannot or should not be converted).
#pragma once

#include <variant>

#include "imaging/colour/ColourConversion.h"
#include "imaging/colour/ColourDescription.h"
#include "imaging/colour/ColourWarning.h"

namespace tavistry {

// The picture is sRGB already, or says nothing about its colours: its pixels
// stay bit for bit as decoded.
struct ColoursAreSrgb {};

using ColourPlan = std::variant<ColoursAreSrgb, ColourConversion, ColourWarning>;

// Plans the conversion of a picture of `colours` that comes with `description`.
// An ICC profile: damaged (not parseable, shorter than its header says) or
// of a class that maps no picture's colours (device link, abstract, named
// colours) gives a warning, and so does one whose colour space is not the
// picture's (RGB or gray) or from which lcms builds no transform; one that
// describes sRGB (SrgbProfileMatch.h) is ColoursAreSrgb. An nclx description
// as ProfileOfNclx (NclxProfile.h) says. CMYK pictures are not planned: their
// profiles are not handled here. Throws std::bad_alloc; never for bad bytes.
ColourPlan PlanColourConversion(const ColourDescription& description, PictureColours colours);

// Converts picture as plan says: a ColourConversion is applied to it
// (ColourConversion::apply), the other plans leave it bit for bit as it is.
// Throws std::bad_alloc.
void ApplyColourPlan(const ColourPlan& plan, Bitmap& picture);

}  // namespace tavistry
