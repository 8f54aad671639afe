// The English reasons tavistry-sheet gives for a picture that fails, for the
// damage a decode went past and for a colour description set aside, worded
// from the core's failure and warning kinds and details (the window words the
// same failures in its own texts).
#pragma once

#include <exception>
#include <string>

#include "imaging/ImagingError.h"
#include "imaging/colour/ColourWarning.h"
#include "imaging/format/DecodeReport.h"

namespace tavistry {

// The reason a picture cannot be used, such as "empty file", "not a JPEG file
// (it starts like a PNG file; the decoder is chosen by the extension)" or
// "cannot read: Permission denied". A fault of unknown format that is
// WrongFormat means data whose kind is told by its first bytes alone.
std::string FailureReason(const ImagingFault& fault);

// The reason for any error: FailureReason for an ImagingError, the name (as
// ShownName shows it) and the reason of a FileWriteError, "out of memory" for
// std::bad_alloc, else the error's own English message.
std::string FailureReason(const std::exception& error);

// The text after "warning: " for damage a decode went past, such as "JPEG data
// ends early; the picture is incomplete".
std::string WarningText(const DecodeWarning& warning);

// The text after "warning: " for a colour description set aside, such as
// "damaged colour profile ignored (truncated: 300 of 3144 bytes); colours
// drawn as stored".
std::string WarningText(const ColourWarning& warning);

}  // namespace tavistry
