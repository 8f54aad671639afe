// The failures both forms of the file source (pread, and ReadFile on Windows)
// throw, worded as facts for the front ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "imaging/ImagingError.h"

namespace tavistry {

[[noreturn]] inline void ThrowCannotOpen(const std::string& path, int systemError) {
  throw ImagingError(CannotReadFault(path, systemError));
}

// The file ends at end, before the size it had when it was opened: someone
// truncated or rewrote it meanwhile, and what is left is not the picture
// whose header was read.
[[noreturn]] inline void ThrowFileShrunk(const std::string& path, std::uint64_t end,
                                         std::uint64_t size) {
  ImagingFault fault(ImagingFailure::FileChanged, PictureFormat::Unknown,
                     "it ends after " + std::to_string(end) + " of " + std::to_string(size) +
                         " bytes");
  fault.file = path;
  throw ImagingError(std::move(fault));
}

}  // namespace tavistry
