// An lcms transform from an RGB profile to sRGB, kept with the session it was
// made in, as the row map of an RGB picture's conversion.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/colour/LcmsHandles.h"
#include "imaging/colour/RowColourMap.h"

namespace tavistry {

class ProfileTransform final : public RowColourMap {
 public:
  // Takes the session and a transform made in it from 8-bit BGR to 8-bit BGR
  // without lcms's one-pixel cache (with it, every call would write the
  // transform's memory); the session stops recording errors.
  ProfileTransform(std::unique_ptr<lcms::Session> session, lcms::Transform transform);

  void convertRow(const std::uint8_t* source, std::uint8_t* target,
                  std::int32_t count) const noexcept override;

 private:
  // Declared first so that it ends last, after the transform made in it.
  std::unique_ptr<lcms::Session> session_;
  lcms::Transform transform_;
};

}  // namespace tavistry
