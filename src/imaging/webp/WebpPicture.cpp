// A WebP picture's life: the header and the ICC profile read at load, the
// header read again and the pixels decoded on demand.
#include "WebpPicture.h"

#include <utility>

#include "SourcePrefix.h"
#include "WebpFirstFrame.h"
#include "WebpStillDecoder.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/HeaderChanged.h"
#include "imaging/webp/WebpFormat.h"

namespace tavistry {

std::unique_ptr<EncodedPicture> OpenWebpPicture(std::unique_ptr<ByteSource> source) {
  return std::make_unique<WebpPicture>(std::move(source));
}

// The colour description is read from the same prefix after the header, starting from whatever the
// header read already grew it to. Either read throwing leaves no picture.
WebpPicture::WebpPicture(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {
  SourcePrefix prefix(*source_);
  header_ = ReadWebpHeader(prefix);
  colours_ = ReadWebpColourDescription(prefix);
}

// The header is read again on every decode. A file changed since opening stops here with both
// sizes, before any row of another size reaches sink.
void WebpPicture::streamTo(RowSink& sink, DecodeReport& report) const {
  SourcePrefix prefix(*source_);
  const WebpHeader now = ReadWebpHeader(prefix);
  if (now != header_) {
    ThrowHeaderChanged(PictureFormat::WebP, {header_.width, header_.height},
                       {now.width, now.height});
  }
  // The first-frame search goes on from the prefix already read, while a still picture is fed from
  // the source by its own reads.
  if (header_.animated) {
    DecodeWebpFirstFrame(prefix, header_, source_->size(), sink);
  } else {
    DecodeWebpStill(*source_, header_, sink, report);
  }
}

void WebpPicture::copyTo(Bitmap& destination, DecodeReport& report) {
  // The budget comes from the file's size. destination is assigned only once streamTo has
  // returned, so a throw leaves it as it was.
  BitmapFromRows bitmap(DecodeBudget(source_->size()));
  streamTo(bitmap, report);
  destination = bitmap.take();
}

}  // namespace tavistry
