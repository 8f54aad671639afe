// Writing a whole file so that the target is either left as it was or replaced
// by the complete new content, never left empty or cut short.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavistry {

// Writes data to a new temporary file in the target's folder, flushes it to
// disk and only then renames it over path (replacing a file there). On any
// failure the temporary file is removed, the target is untouched and
// std::system_error is thrown whose what() is "path: <the system's reason>".
// The new file gets the usual permissions for a new file (0666 less umask).
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> data);

}  // namespace tavistry
