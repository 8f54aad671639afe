// Loading a picture into a slot: the full-size source size is recorded from
// the header before the decode scale is changed, then the thumbnail is decoded
// straight into its fitted size from a reduced decode.
#include "sheet/SlotPicture.h"

#include <utility>

#include "imaging/bitmap/StoppableRows.h"
#include "imaging/decode/Picture.h"
#include "imaging/decode/PictureFormats.h"
#include "imaging/io/FileExtension.h"
#include "imaging/pipeline/ChooseJpegScale.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "sheet/DecodeSharing.h"

namespace tavistry {
namespace {

// The one place where a slot's record is taken: right after loading, while a
// JPEG still reports its full size.
SlotRecord LoadAndRecord(PictureSource source, OrientationUse orientation, Picture& picture) {
  source.loadInto(picture, orientation);
  return SlotRecord{std::move(source), picture.width(), picture.height(), orientation};
}

// Throws what drawing the picture at path would throw before its first pixel,
// decoding none: a kind that has no pixels fails its copy at once, and a JPEG
// of no bytes fails when its size is asked at a reduced scale, as drawing
// asks it. A file that only its pixels show damaged passes.
void CheckDrawable(const std::string& path, Picture& picture) {
  const PictureFormatEntry* format = FormatOfExtension(ExtensionOf(path));
  if (format != nullptr && !format->hasPixels) {
    Bitmap none;
    picture.copyTo(none);
  }
  ChooseJpegScale(picture, 1, 1);
}

}  // namespace

SlotRecord RecordSlot(const std::string& path, OrientationUse orientation) {
  Picture picture;
  SlotRecord record = LoadAndRecord(PictureSource(path), orientation, picture);
  record.recordedFileBytes = picture.fileBytes();
  CheckDrawable(path, picture);
  return record;
}

SlotRecord RecordHeldSlot(const std::string& name, std::shared_ptr<const FileBytes> bytes,
                          OrientationUse orientation) {
  Picture picture;
  return LoadAndRecord(PictureSource(name, std::move(bytes)), orientation, picture);
}

LoadedSlot LoadSlot(const std::string& path, std::int32_t boxWidth, std::int32_t boxHeight,
                    int decoderThreads, std::stop_token stop) {
  ThrowIfStopped(stop);
  Picture picture;
  picture.setDecoderThreads(decoderThreads);
  LoadedSlot slot;
  slot.record = LoadAndRecord(PictureSource(path), OrientationUse::Upright, picture);
  slot.thumbnail = DecodeToSize(picture, boxWidth, boxHeight, SizeRule::FitIntoBox,
                                ColourUse::ToSrgb, *std::pmr::new_delete_resource(), std::move(stop),
                                ReductionThreads(decoderThreads));
  return slot;
}

}  // namespace tavistry
