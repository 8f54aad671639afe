// A PNG picture's life: the chunks up to the image data checked at load, the
// whole chunk list walked and the pixels decoded on demand.
#include "PngPicture.h"

#include <memory>
#include <utility>
#include <vector>

#include "PngDecoder.h"
#include "PngIccProfile.h"
#include "imaging/format/HeaderChanged.h"
#include "imaging/orientation/ExifOrientation.h"
#include "imaging/png/PngFormat.h"

namespace tavistry {
namespace {

// What the eXIf chunk the walk found records; Upright without one.
Orientation OrientationOf(const ByteSource& source, const PngChunkScan& scan) {
  if (!scan.exif)
    return Orientation::Upright;
  // Sized by the chunk's byte count, which is already cut short where the file ends; shrunk to
  // what readAt returns, so a short read leaves no zero tail for the orientation reader.
  std::vector<std::uint8_t> exif(static_cast<std::size_t>(scan.exif->bytes));
  exif.resize(source.readAt(scan.exif->offset, exif));
  return ReadExifOrientation(exif);
}

PictureSize SizeOf(const PngHeader& header) {
  return {static_cast<std::int32_t>(header.width), static_cast<std::int32_t>(header.height)};
}

}  // namespace

std::unique_ptr<EncodedPicture> OpenPngPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<PngPicture>(std::move(source));
}

std::unique_ptr<EncodedPicture> OpenPngPicture(std::unique_ptr<ByteSource> source,
                                               PngInflater inflater) {
  return std::make_unique<PngPicture>(std::move(source), inflater);
}

PngPicture::PngPicture(std::unique_ptr<ByteSource> source, PngInflater inflater)
    : source_(std::move(source)), inflater_(inflater) {
  // Only the chunks before the first IDAT are walked here, so an eXIf or iCCP chunk placed after
  // the image data is not seen when the picture opens.
  const PngChunkScan scan = ScanPngChunks(*source_, PngScanExtent::Header);
  header_ = scan.header;
  orientation_ = OrientationOf(*source_, scan);
  if (scan.iccProfile)
    iccProfile_ = ReadPngIccProfile(*source_, *scan.iccProfile);
}

ColourDescription PngPicture::colourDescription() const {
  if (!iccProfile_)
    return {};
  return IccProfile{*iccProfile_};
}

PictureColours PngPicture::colours() const noexcept {
  // Colour types 0 and 4 (grey, grey with alpha) are grey; every other type, indexed (3) included,
  // counts as RGB.
  const bool gray = header_.colourType == 0 || header_.colourType == 4;
  return gray ? PictureColours::Gray : PictureColours::Rgb;
}

// The source is read again at each decode, so the whole chunk list is walked anew, and a header
// that no longer matches the one taken at open throws rather than decoding a different picture.
PngChunkScan PngPicture::scanAgain() const {
  PngChunkScan scan = ReadPngChunks(*source_);
  if (scan.header != header_)
    ThrowHeaderChanged(PictureFormat::Png, SizeOf(header_), SizeOf(scan.header));
  return scan;
}

// Nothing decoded is kept: each stream or copy walks the chunks and inflates again.
void PngPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  DecodePngRows(*source_, scanAgain(), sink, report, inflater_);
}

void PngPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  destination = DecodePng(*source_, scanAgain(), report, inflater_);
}

}  // namespace tavistry
