// The first frame of an animated WebP file as it shows on the canvas: the
// frame at its place, on a canvas that starts transparent, so white around
// it once blended.
#pragma once

#include <cstdint>

#include "SourcePrefix.h"
#include "WebpHeader.h"
#include "imaging/bitmap/RowSink.h"

namespace tavistry {

// Reads the animation in prefix as far as its first frame is whole (libwebp's
// demux library finds the frame), decodes that frame whole and hands the
// canvas's rows to sink, top to bottom, at 24 bits, the frame blended over
// white. Later frames are never read. Throws ImagingError: OutOfMemory when
// the frame's decode exceeds the decode budget of a file of fileBytes,
// DamagedData, DataEndsEarly when the file ends before the first frame does,
// Unsupported; std::bad_alloc, what the source's reads throw, and what sink
// throws.
void DecodeWebpFirstFrame(SourcePrefix& prefix, const WebpHeader& header, std::uint64_t fileBytes,
                          RowSink& sink);

}  // namespace tavistry
