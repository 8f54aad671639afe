// The wording of a header that changed under a decode.
#include "imaging/format/HeaderChanged.h"

#include <string>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

void ThrowHeaderChanged(PictureFormat format, PictureSize opened, PictureSize now) {
  throw ImagingError({ImagingFailure::FileChanged, format,
                      "its header said " + SizeText(opened) + ", now " + SizeText(now)});
}

}  // namespace tavistry
