// The picture formats the imaging core tells apart: those it decodes, those it
// only sizes, and a few more it recognises by their first bytes so that a
// message can say what a file looks like.
#pragma once

namespace tavistry {

enum class PictureFormat {
  Unknown,  // no format: not told, or first bytes that match none below
  Jpeg,
  Png,
  Bmp,
  Icon,
  Wmf,
  Emf,
  Gif,
  Tiff,
  WebP,
  Heif,  // HEIC and HEIF: ISO base media files, mostly of HEVC pictures
  Avif,  // the same container of AV1 pictures
};

}  // namespace tavistry
