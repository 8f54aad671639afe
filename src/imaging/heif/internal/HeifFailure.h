// libheif's errors as our failures: its error codes sorted into the fault
// kinds both front ends word (a file it does not take, data that ends early
// or is damaged, a codec no decoder is installed for, a picture too large),
// with libheif's own message as the detail.
#pragma once

#include <libheif/heif.h>

#include <string>

#include "HeifFileFacts.h"
#include "imaging/ImagingError.h"
#include "imaging/format/PictureSize.h"

namespace tavistry {

// Where a libheif call failed: reading the file's boxes, or decoding the
// primary image's pixels.
enum class HeifStage { Boxes, Pixels };

// libheif's message of error on one line, without the line break some end
// in; empty when it has none.
std::string LibheifMessage(const heif_error& error);

// The fault of error, met at stage in the file that facts describe; size is
// the picture's when it is known (for OutOfMemory).
ImagingFault HeifFault(const heif_error& error, HeifStage stage, const HeifFileFacts& facts,
                       PictureSize size = {});

// Throws ImagingError with fault.
[[noreturn]] void ThrowHeifFault(ImagingFault fault);

// Throws the ImagingError of HeifFault(error, stage, facts, size).
[[noreturn]] void ThrowHeifError(const heif_error& error, HeifStage stage,
                                 const HeifFileFacts& facts, PictureSize size = {});

}  // namespace tavistry
