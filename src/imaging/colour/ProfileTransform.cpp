// The RGB picture's row map: lcms's optimised 8-bit transform, row by row.
#include "imaging/colour/ProfileTransform.h"

#include <utility>

namespace tavistry {

ProfileTransform::ProfileTransform(std::unique_ptr<lcms::Session> session,
                                   lcms::Transform transform)
    : session_(std::move(session)), transform_(std::move(transform)) {
  session_->stopRecordingErrors();
}

void ProfileTransform::convertRow(const std::uint8_t* source, std::uint8_t* target,
                                  std::int32_t count) const noexcept {
  if (count > 0)
    cmsDoTransform(transform_.get(), source, target, static_cast<cmsUInt32Number>(count));
}

}  // namespace tavistry
