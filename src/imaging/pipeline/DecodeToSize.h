// A picture at its fitted size: the one step from a loaded picture to the
// bitmap a slot shows or the sheet draws, choosing the JPEG decode scale,
// fitting, decoding straight into that size, and bringing the fitted pixels'
// colours to sRGB.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <stop_token>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/decode/Picture.h"
#include "imaging/pipeline/StretchPicture.h"

namespace tavistry {

// How DecodeToSize reads the size it is given.
enum class SizeRule : std::uint8_t {
  // The picture is brought to exactly that size, 24 bits per pixel, whatever
  // its own proportions: the size a sheet's layout planned from the recorded
  // source size.
  Exact,
  // The size is a box: the picture is fitted into it with its proportions
  // kept (FitInBox) from the size it reports at the chosen scale. One that
  // already fits comes back as decoded, at its own size and in its own pixel
  // format, unstretched: a slot's thumbnail.
  FitIntoBox,
};

// What DecodeToSize does with the colours the picture's file describes.
enum class ColourUse : std::uint8_t {
  // Converted to sRGB as the picture's colour plan says (Picture::colourPlan):
  // pictures without a description or described as sRGB stay bit for bit.
  ToSrgb,
  // Kept as stored, for callers that manage colour themselves.
  AsStored,
};

// Sets the picture's JPEG decode scale to the coarsest that covers width x
// height (ChooseJpegScale) and decodes it once into the size rule gives, as
// StretchPicture does: rows streamed into the reduction where that gives
// StretchBitmap's bits, work tables from workMemory. With ColourUse::ToSrgb
// the fitted pixels are then converted (after the reduction, so it stays as
// it is and only the fitted pixels pay for the conversion). The damage the
// decode goes past, and a colour description set aside, are in
// picture.warnings(). An empty picture comes back empty. Once stop is
// requested the decode gives up with DecodeStopped: before it starts, or
// between two batches of rows streamed into the reduction. Throws what
// ChooseJpegScale and Picture::copyTo throw. Rows streamed into the
// reduction are reduced where threads says (StretchPicture).
Bitmap DecodeToSize(Picture& picture, std::int32_t width, std::int32_t height, SizeRule rule,
                    ColourUse colours = ColourUse::ToSrgb,
                    std::pmr::memory_resource& workMemory = *std::pmr::new_delete_resource(),
                    std::stop_token stop = {}, RowThreads threads = RowThreads::One);

}  // namespace tavistry
