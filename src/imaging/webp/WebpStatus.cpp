// The failures of WebP files: libwebp's status codes sorted by what they tell
// a user.
#include "WebpStatus.h"

#include <new>
#include <utility>

namespace tavistry {
namespace {}  // namespace

void ThrowWebpFault(ImagingFault fault) {
  throw ImagingError(std::move(fault));
}

void ThrowWebpTooBig(std::int64_t width, std::int64_t height) {
  ImagingFault fault = OutOfMemoryFault(width, height);
  fault.format = PictureFormat::WebP;
  ThrowWebpFault(std::move(fault));
}

void ThrowWebpFailure(ImagingFailure kind, std::string detail) {
  ThrowWebpFault({kind, PictureFormat::WebP, std::move(detail)});
}

void ThrowWebpStatus(VP8StatusCode status, WebpPart part) {
  const bool header = part == WebpPart::Header;
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      throw std::bad_alloc();
    case VP8_STATUS_BITSTREAM_ERROR:
      ThrowWebpFailure(header ? ImagingFailure::DamagedHeader : ImagingFailure::DamagedData,
                       "bitstream error");
    case VP8_STATUS_USER_ABORT:
      // Nothing of ours stops a decode: libwebp's incremental decoder says
      // this when a row cannot be finished, such as when a lossy picture's
      // alpha data is damaged.
      ThrowWebpFailure(ImagingFailure::DamagedData, "damaged alpha data");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      ThrowWebpFailure(ImagingFailure::Unsupported, "unsupported feature");
    case VP8_STATUS_NOT_ENOUGH_DATA:
      ThrowWebpFailure(header ? ImagingFailure::HeaderEndsEarly : ImagingFailure::DataEndsEarly);
    case VP8_STATUS_OK:
    case VP8_STATUS_INVALID_PARAM:
    case VP8_STATUS_SUSPENDED:
      break;
  }
  throw AssertionFailure();
}

}  // namespace tavistry
