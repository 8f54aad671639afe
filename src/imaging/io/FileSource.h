// An open picture file as a ByteSource: read with pread into the reader's own
// buffer, never mapped, so that a file another process truncates meanwhile
// gives a clean error instead of a fault on a vanished page.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "imaging/io/ByteSource.h"

namespace tavistry {

// Opens the regular file at path (UTF-8, taken byte for byte), to be read in
// pieces of pieceBytes; its size is taken now. The file stays open until the
// source is destroyed. Throws ImagingError CannotRead
// (with the path and errno; 0 for a device, a pipe or a socket) when it cannot
// be opened or is no regular file.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path,
                                           std::size_t pieceBytes = kDefaultPieceBytes);

}  // namespace tavistry
