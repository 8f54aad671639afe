// Writing a whole file so that the target is either left as it was or replaced
// by the complete new content, never left empty or cut short, and so that a
// replaced file keeps what the user set on it: its permissions, its owner and
// the symbolic link it is reached through. Or, for a caller that must replace
// nothing, writing a new file that takes its name only while the name is free.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/RenameWithoutReplacing.h"
#include "files/TemporaryFileListener.h"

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
// (a failure while rewriting in place). listener, when given, is told where
// the temporary file is while it exists.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> data,
                         TemporaryFileListener* listener = nullptr);

// Writes data to a new file named path, where nothing may be: the data goes to
// a temporary file in path's folder, is flushed to disk and then takes the
// name through naming, which the kernel refuses if anything has the name by
// then (a file, a folder, a symbolic link, dangling or not), however late it
// appeared. The new file gets 0666 less the umask.
//
// Returns false when the name is taken: nothing under it changed and no
// temporary file is left. Throws FileWriteError for any other failure, again
// leaving no temporary file. naming is the last step; tests pass one that
// puts a file in the way first, or the hard-link fallback. listener as for
// WriteFileAtomically.
[[nodiscard]] bool WriteNewFileAtomically(const std::string& path,
                                          std::span<const std::uint8_t> data,
                                          NoReplaceStep naming = RenameWithoutReplacing,
                                          TemporaryFileListener* listener = nullptr);

}  // namespace tavistry
