// What libjpeg's messages mean to a decode: its error codes grouped into the
// failure kinds of ImagingError, and its warnings about damaged data as the
// warnings of a DecodeReport.
#pragma once

#include <cstdint>
#include <span>

#include "LibjpegBoundary.h"
#include "imaging/ImagingError.h"
#include "imaging/format/DecodeReport.h"

namespace tavistry {

// The step of a decode in which libjpeg failed: the header (and the output
// parameters computed from it), or the pixels.
enum class JpegStep { Header, Pixels };

// The fault of the libjpeg failure caught in trap during step, for the JPEG
// file that starts with fileStart (FirstBytesOf) and whose decompression
// parameters are info: the kind, libjpeg's text as the detail, what the file
// looks like when it is no JPEG, and the picture's size when memory ran out.
ImagingFault JpegFaultOf(const JpegErrorTrap& trap, JpegStep step,
                         std::span<const std::uint8_t> fileStart,
                         const jpeg_decompress_struct& info);

// Adds the damaged-data warnings counted in trap to report.
void ReportJpegWarnings(const JpegErrorTrap& trap, DecodeReport& report);

}  // namespace tavistry
