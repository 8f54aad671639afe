// What one picture slot holds, and loading a picture file into a slot: the
// full-size source size is recorded, and a thumbnail fitted into a box is made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/decode/Picture.h"
#include "imaging/io/FileBytes.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "sheet/PictureSource.h"

namespace tavistry {

// The record the sheet is built from: an empty source means an empty slot.
struct SlotRecord {
  PictureSource source;
  std::int32_t sourceWidth = 0;   // full-size width when the picture was loaded
  std::int32_t sourceHeight = 0;  // full-size height when the picture was loaded
  // How the sizes were read, and so how the picture is to be drawn.
  OrientationUse orientation = OrientationUse::Upright;
  // The file's size when the record was taken, where the picture drawn must
  // still be the one recorded (RecordSlot's records): a file that then has
  // another size, or whose header then gives another picture size, fails to
  // draw (FileChanged). Nothing for the window's slots (LoadSlot), whose
  // files are drawn at the planned size whatever they hold by then.
  std::optional<std::uint64_t> recordedFileBytes = std::nullopt;
  // Whether the picture is drawn converted to sRGB or in its stored colours.
  ColourUse colours = ColourUse::ToSrgb;
};

struct LoadedSlot {
  SlotRecord record;
  Bitmap thumbnail;  // no larger than the box; in its own pixel format when not resampled
};

// Loads the picture at path, upright: records its full-size width and height,
// chooses the JPEG decode scale for the box and decodes it, stretched to the
// fitted size only when it does not fit the box, its colours converted to
// sRGB. The decoder may use decoderThreads threads (DecodeShare); with two or
// more, the reduction runs beside the decode on a thread of its own. Once stop
// is requested the decode gives up with DecodeStopped, before it starts or
// between two batches of rows. Throws whatever loading or decoding throws.
LoadedSlot LoadSlot(const std::string& path, std::int32_t boxWidth, std::int32_t boxHeight,
                    int decoderThreads = 1, std::stop_token stop = {});

// Loads the picture at path only to record its full-size width and height, the
// way LoadSlot records them, from its header, and the file's size: only the
// bytes the header needs are read and no pixels are decoded, so damaged pixel
// data shows only when the picture is decoded later. Throws whatever loading
// throws, and what drawing the picture would throw before decoding a pixel:
// for a kind that has no pixels (an icon, a metafile) and a JPEG file of no
// bytes.
SlotRecord RecordSlot(const std::string& path,
                      OrientationUse orientation = OrientationUse::Upright);

// The same record for a picture held in memory, its kind told by its first
// bytes (Picture::loadFromMemory); name stands for it in the record's path.
SlotRecord RecordHeldSlot(const std::string& name, std::shared_ptr<const FileBytes> bytes,
                          OrientationUse orientation = OrientationUse::Upright);

}  // namespace tavistry
