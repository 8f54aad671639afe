// Loading a picture into a slot: the full-size source size is recorded before
// the decode scale is changed, then the thumbnail is made from a reduced decode.
#include "sheet/SlotPicture.h"

#include "imaging/decode/Picture.h"
#include "imaging/fitting/Fitting.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

// The one place where a slot's record is taken: right after loading, while a
// JPEG still reports its full size.
SlotRecord LoadAndRecord(const std::string& path, Picture& picture) {
  picture.loadFromFile(path);
  return SlotRecord{path, picture.width(), picture.height()};
}

}  // namespace

SlotRecord RecordSlot(const std::string& path) {
  Picture picture;
  return LoadAndRecord(path, picture);
}

LoadedSlot LoadSlot(const std::string& path, std::int32_t boxWidth, std::int32_t boxHeight) {
  Picture picture;
  LoadedSlot slot;
  slot.record = LoadAndRecord(path, picture);
  ChooseJpegScale(picture, boxWidth, boxHeight);
  picture.copyTo(slot.thumbnail);
  std::int32_t width = boxWidth;
  std::int32_t height = boxHeight;
  // A picture that already fits is shown as it is, in its own pixel format.
  if (FitInBox(width, height, slot.thumbnail.width(), slot.thumbnail.height())) {
    StretchBitmap(&slot.thumbnail, width, height);
  }
  return slot;
}

}  // namespace tavistry
