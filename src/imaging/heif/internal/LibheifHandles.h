// Owners of libheif's objects, each given back by its own libheif call, so
// that no path out of a decode leaves one behind.
#pragma once

#include <libheif/heif.h>

#include <memory>

namespace tavistry {

struct HeifContextFree {
  void operator()(heif_context* context) const noexcept { heif_context_free(context); }
};
struct HeifHandleRelease {
  void operator()(heif_image_handle* handle) const noexcept { heif_image_handle_release(handle); }
};
struct HeifImageRelease {
  void operator()(heif_image* image) const noexcept { heif_image_release(image); }
};
struct HeifDecodingOptionsFree {
  void operator()(heif_decoding_options* options) const noexcept {
    heif_decoding_options_free(options);
  }
};
struct HeifNclxFree {
  void operator()(heif_color_profile_nclx* nclx) const noexcept {
    heif_nclx_color_profile_free(nclx);
  }
};

using HeifContextPtr = std::unique_ptr<heif_context, HeifContextFree>;
using HeifHandlePtr = std::unique_ptr<heif_image_handle, HeifHandleRelease>;
using HeifImagePtr = std::unique_ptr<heif_image, HeifImageRelease>;
using HeifDecodingOptionsPtr = std::unique_ptr<heif_decoding_options, HeifDecodingOptionsFree>;
using HeifNclxPtr = std::unique_ptr<heif_color_profile_nclx, HeifNclxFree>;

}  // namespace tavistry
