// The colour box of a HEIF primary image as a ColourDescription.
#include "HeifColours.h"

#include <vector>

#include "LibheifHandles.h"

namespace tavistry {
namespace {

ColourDescription IccOf(const heif_image_handle* handle) {
  IccProfile profile;
  profile.bytes.resize(heif_image_handle_get_raw_color_profile_size(handle));
  if (profile.bytes.empty())
    return {};
  if (heif_image_handle_get_raw_color_profile(handle, profile.bytes.data()).code != heif_error_Ok)
    return {};
  return profile;
}

ColourDescription NclxOf(const heif_image_handle* handle) {
  heif_color_profile_nclx* read = nullptr;
  const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &read);
  // libheif hands over the description it read even where it refuses one of
  // its code points: it is ours to free either way.
  const HeifNclxPtr nclx(read);
  if (error.code != heif_error_Ok || !nclx)
    return {};
  NclxColours colours;
  colours.primaries = static_cast<std::uint16_t>(nclx->color_primaries);
  colours.transfer = static_cast<std::uint16_t>(nclx->transfer_characteristics);
  colours.matrix = static_cast<std::uint16_t>(nclx->matrix_coefficients);
  colours.fullRange = nclx->full_range_flag != 0;
  return colours;
}

}  // namespace

ColourDescription HeifColourDescription(const heif_image_handle* handle) {
  switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC:
      return IccOf(handle);
    case heif_color_profile_type_nclx:
      return NclxOf(handle);
    case heif_color_profile_type_not_present:
      break;
  }
  return {};
}

}  // namespace tavistry
