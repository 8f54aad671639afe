// libjpeg's error codes by what they tell a user: an empty file, no JPEG at
// all, data that ends too early, memory, a feature not read, or damage.
#include "JpegMessages.h"

#include <jerror.h>

#include "imaging/format/PictureSignature.h"

namespace tavistry {
namespace {

bool IsMemoryCode(int code) {
  switch (code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:  // the memory limit would need a temporary file
    case JERR_TFILE_CREATE:
    case JERR_TFILE_READ:
    case JERR_TFILE_SEEK:
    case JERR_TFILE_WRITE:
      return true;
    default:
      return false;
  }
}

// Valid JPEG files whose coding process, precision or size this build of
// libjpeg does not read.
bool IsUnsupportedCode(int code) {
  switch (code) {
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_COMPONENT_COUNT:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_EMPTY_IMAGE:  // a height given later by a DNL marker
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_IMAGE_TOO_BIG:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_SOF_UNSUPPORTED:
    case JERR_WIDTH_OVERFLOW:
      return true;
    default:
      return false;
  }
}

ImagingFailure KindOf(const JpegErrorTrap& trap, JpegStep step) {
  const int code = trap.manager.msg_code;
  if (code == JERR_INPUT_EMPTY)
    return ImagingFailure::EmptyFile;
  if (code == JERR_NO_SOI)
    return ImagingFailure::WrongFormat;
  if (IsMemoryCode(code))
    return ImagingFailure::OutOfMemory;
  if (IsUnsupportedCode(code))
    return ImagingFailure::Unsupported;
  // Once the data has run out, libjpeg reads the end marker it supplied in its
  // place, and whatever it then fails on is the data's end.
  const bool dataEnded = trap.endOfDataWarnings > 0 || code == JERR_INPUT_EOF;
  if (step == JpegStep::Header)
    return dataEnded ? ImagingFailure::HeaderEndsEarly : ImagingFailure::DamagedHeader;
  return dataEnded ? ImagingFailure::DataEndsEarly : ImagingFailure::DamagedData;
}

}  // namespace

ImagingFault JpegFaultOf(const JpegErrorTrap& trap, JpegStep step,
                         std::span<const std::uint8_t> fileStart,
                         const jpeg_decompress_struct& info) {
  ImagingFault fault;
  fault.kind = KindOf(trap, step);
  fault.format = PictureFormat::Jpeg;
  fault.detail = trap.errorText;
  if (fault.kind == ImagingFailure::WrongFormat)
    fault.startsLike = FormatBySignature(fileStart);
  if (fault.kind == ImagingFailure::OutOfMemory) {
    fault.width = info.image_width;
    fault.height = info.image_height;
  }
  return fault;
}

void ReportJpegWarnings(const JpegErrorTrap& trap, DecodeReport& report) {
  if (trap.endOfDataWarnings > 0) {
    report.add({DecodeWarningKind::DataEndsEarly, PictureFormat::Jpeg, "", trap.endOfDataWarnings});
  }
  if (trap.corruptDataWarnings > 0) {
    report.add({DecodeWarningKind::DamagedData, PictureFormat::Jpeg, trap.firstCorruptDataText,
                trap.corruptDataWarnings});
  }
}

}  // namespace tavistry
