// The exit statuses of tavistry-sheet, as its help text lists them.
#pragma once

namespace tavistry {

inline constexpr int kExitSuccess = 0;
// A picture, the output or --max-size failed; nothing was written.
inline constexpr int kExitFailure = 1;
// The command line cannot be run as given: a wrong option, an output that is
// one of the pictures, or a sheet taller than its output format can hold (the
// same pictures and settings would fail again, so it counts with the usage
// errors).
inline constexpr int kExitUsage = 2;

}  // namespace tavistry
