// A HEIF picture's life: the boxes read at load, the primary image decoded on
// demand from the file read again.
#include "HeifPicture.h"

#include <algorithm>
#include <string>
#include <utility>

#include "HeifFailure.h"
#include "HeifRows.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/HeaderChanged.h"
#include "imaging/heif/HeifFormat.h"

namespace tavistry {
namespace {

// libheif's warnings about data it went past, as one DamagedData warning
// without their texts: libheif 1.15 writes every warning's text into one
// buffer of the image, so the text a warning points to can already be gone
// when there are several.
void ReportWarnings(heif_image& image, PictureFormat format, DecodeReport& report) {
  const int count = heif_image_get_decoding_warnings(&image, 0, nullptr, 0);
  if (count > 0)
    report.add({DecodeWarningKind::DamagedData, format, std::string(), count});
}

}  // namespace

std::unique_ptr<EncodedPicture> OpenHeifPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<HeifPicture>(std::move(source), PictureFormat::Heif);
}

std::unique_ptr<EncodedPicture> OpenAvifPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<HeifPicture>(std::move(source), PictureFormat::Avif);
}

HeifPicture::HeifPicture(std::unique_ptr<ByteSource> source, PictureFormat format)
    : source_(std::move(source)), facts_(ReadHeifFileFacts(*source_, format)) {
  header_ = HeifFile(*source_, facts_, DecodeBudget(source_->size())).header();
}

void HeifPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  const HeifFile file(*source_, facts_, DecodeBudget(source_->size()));
  if (file.header().size != header_.size || file.header().alpha != header_.alpha)
    ThrowHeaderChanged(facts_.format, header_.size, file.header().size);
  const HeifImagePtr image = file.decode(decoderThreads_);
  ReportWarnings(*image, facts_.format, report);
  SendHeifRows(*image, file.header().alpha, sink);
}

void HeifPicture::setDecoderThreads(int threads) noexcept {
  decoderThreads_ = std::max(1, threads);
}

void HeifPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  BitmapFromRows bitmap(DecodeBudget(source_->size()));
  streamTo(bitmap, report);
  destination = bitmap.take();
}

}  // namespace tavistry
