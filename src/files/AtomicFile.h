// Writing a whole file so that the target is either left as it was or replaced
// by the complete new content, never left empty or cut short, and so that a
// replaced file keeps what the user set on it: its permissions, its owner and
// the symbolic link it is reached through.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavistry {

// Writes data to path. Symbolic links are followed: the link stays and its
// target receives the data. The data goes to a new temporary file in the
// target's folder, is flushed to disk and only then renamed over the target;
// a file it replaces passes on its permission bits and, as far as the user may
// set them, its owner and group. A new file gets 0666 less the umask.
//
// An existing file that the user may not write is not replaced (ReadOnlyFile).
// Where the folder takes no new file but the existing file is writable, the
// file is rewritten in place instead, after space for the data was reserved.
//
// On any failure no temporary file is left and FileWriteError is thrown; the
// old content is untouched unless its oldContentMayBeDamaged() says otherwise
// (a failure while rewriting in place).
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> data);

}  // namespace tavistry
