// libwebp's status codes as the failures of a picture: what each says about
// the file, with the window's text and the library's own word for it.
#pragma once

#include <cstdint>
#include <string>

#include <webp/decode.h>

#include "imaging/ImagingError.h"

namespace tavistry {

// Where in a file a failure lies: in what opening the picture reads, or in
// the data of its pixels.
enum class WebpPart { Header, Data };

// Throws the failure status stands for where it happened: a damaged header
// or damaged data (and a row libwebp cannot finish, its alpha damaged), a
// header or data that ends early, an unsupported feature;
// std::bad_alloc for memory. A status that only a mistake of ours can cause
// throws AssertionFailure.
[[noreturn]] void ThrowWebpStatus(VP8StatusCode status, WebpPart part);

// Throws ImagingError with fault, worded for the window by its kind.
[[noreturn]] void ThrowWebpFault(ImagingFault fault);

// Throws ImagingError OutOfMemory for a picture of width x height whose
// decode would set aside more than its file's decode budget.
[[noreturn]] void ThrowWebpTooBig(std::int64_t width, std::int64_t height);

// Throws ImagingError of kind for a WebP file, with detail as the reason.
[[noreturn]] void ThrowWebpFailure(ImagingFailure kind, std::string detail = {});

}  // namespace tavistry
