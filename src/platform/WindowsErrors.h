// Windows' error codes (GetLastError) as the errno values the rest of the
// program words its failures by, so that a Windows failure reads as the same
// failure does on Linux ("No such file or directory", "Permission denied").
#pragma once

#include <cstdint>

namespace tavistry {

// The errno value for a Windows error code; EIO for one without a counterpart.
int ErrnoFromWindowsError(std::uint32_t windowsError) noexcept;

// ErrnoFromWindowsError(GetLastError()).
int LastErrorAsErrno() noexcept;

}  // namespace tavistry
