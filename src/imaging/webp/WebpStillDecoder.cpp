// The incremental decode of a still picture: libwebp decodes into one buffer
// of the whole picture (its output cannot be smaller), fed the file's bytes a
// step at a time, and the rows it finishes after each step go on at once.
#include "WebpStillDecoder.h"

#include <webp/decode.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "WebpStatus.h"
#include "WhiteGroundRows.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/io/FileBytes.h"

namespace tavistry {
namespace {

constexpr std::uint64_t kBgrBytes = 3;
constexpr std::uint64_t kBgraBytes = 4;
// libwebp's lossless decoder keeps the whole picture as 32-bit ARGB pixels.
constexpr std::uint64_t kLosslessWorkBytes = 4;

std::uint64_t OutputBytesPerPixel(const WebpHeader& header) {
  return header.alpha ? kBgraBytes : kBgrBytes;
}

struct DecoderDelete {
  void operator()(WebPIDecoder* decoder) const noexcept { WebPIDelete(decoder); }
};
using IncrementalDecoder = std::unique_ptr<WebPIDecoder, DecoderDelete>;

// How much more of the file the decoder is given each time, whatever the
// pieces it is read in: libwebp's incremental decoder can give a damaged file
// other rows, or fail on it, depending on where its input stopped, and a file
// must decode alike however it is read.
constexpr std::size_t kFeedStepBytes = kDefaultPieceBytes;

// The file's bytes as the decoder is given them: a step more each time,
// always from the first byte on in one buffer, for libwebp's decoder reads
// the bytes it was given where they lie (to keep the bitstream of a lossless
// picture whole it would otherwise copy all of it again for every step).
// Bytes held in memory are given where they are.
class FileFeed {
 public:
  explicit FileFeed(const ByteSource& source) : source_(source) {
    if (const auto held = source.held()) {
      data_ = held->data();
      held_ = true;
    } else {
      buffer_.resize(static_cast<std::size_t>(source.size()));
      data_ = buffer_.data();
    }
  }

  // Reads the next step, a piece at a time; false when the file has been
  // read to its end. Throws what the source's reads throw.
  bool readStep() {
    const std::uint64_t left = source_.size() - available_;
    if (left == 0)
      return false;
    const std::size_t stepEnd =
        available_ + static_cast<std::size_t>(std::min<std::uint64_t>(kFeedStepBytes, left));
    if (held_) {
      available_ = stepEnd;
      return true;
    }
    while (available_ < stepEnd) {
      const std::size_t count = std::min(source_.pieceBytes(), stepEnd - available_);
      const std::size_t read =
          source_.readAt(available_, std::span(buffer_.data() + available_, count));
      if (read != count)  // a file source reads to its size or throws FileChanged
        throw AssertionFailure();
      available_ += count;
    }
    return true;
  }

  const std::uint8_t* data() const noexcept { return data_; }
  std::size_t available() const noexcept { return available_; }

 private:
  const ByteSource& source_;
  FileBytes buffer_;
  const std::uint8_t* data_ = nullptr;
  bool held_ = false;
  std::size_t available_ = 0;
};

// libwebp's decoder writing into a buffer of ours, and the rows handed on.
class StillRows {
 public:
  StillRows(const WebpHeader& header, RowSink& sink)
      : header_(header),
        stride_(OutputBytesPerPixel(header) * static_cast<std::uint64_t>(header.width)),
        pixels_(static_cast<std::size_t>(stride_ * static_cast<std::uint64_t>(header.height))),
        rows_(static_cast<std::size_t>(header.height)),
        sink_(sink),
        ground_(sink, header.width) {
    for (std::size_t y = 0; y < rows_.size(); ++y)
      rows_[y] = pixels_.data() + y * stride_;
    decoder_.reset(WebPINewRGB(header.alpha ? MODE_BGRA : MODE_BGR, pixels_.data(), pixels_.size(),
                               static_cast<int>(stride_)));
    if (decoder_ == nullptr)
      throw std::bad_alloc();
    ground_.begin(header.height);
  }

  // Gives the decoder the bytes it has so far (the same bytes as before and
  // more) and hands on the rows it finished; whether the picture is complete.
  // Throws ImagingError for what libwebp refuses, and what sink throws.
  bool update(const std::uint8_t* data, std::size_t size) {
    const VP8StatusCode status = WebPIUpdate(decoder_.get(), data, size);
    if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED)
      ThrowWebpStatus(status, WebpPart::Data);
    sendDecodedRows();
    return status == VP8_STATUS_OK;
  }

  // The rows that were never decoded, white; how many.
  std::int32_t sendMissingRows() {
    const std::int32_t missing = header_.height - sent_;
    ground_.sendWhite(missing);
    sent_ = header_.height;
    return missing;
  }

 private:
  void sendDecodedRows() {
    int decoded = 0;
    if (WebPIDecGetRGB(decoder_.get(), &decoded, nullptr, nullptr, nullptr) == nullptr)
      return;  // nothing decoded yet
    decoded = std::min(decoded, header_.height);
    if (decoded <= sent_)
      return;
    const std::span<const std::uint8_t* const> rows(rows_.data() + sent_,
                                                    static_cast<std::size_t>(decoded - sent_));
    if (header_.alpha) {
      ground_.sendBlended(rows, 0, header_.width);
    } else {
      sink_.takeRows(rows);
    }
    sent_ = decoded;
  }

  WebpHeader header_;
  std::uint64_t stride_;
  FileBytes pixels_;                       // libwebp's output, the whole picture
  std::vector<const std::uint8_t*> rows_;  // where each of its rows starts
  RowSink& sink_;
  WhiteGroundRows ground_;
  IncrementalDecoder decoder_;
  std::int32_t sent_ = 0;  // rows handed on so far
};

}  // namespace

std::uint64_t WebpStillDecodeBytes(const WebpHeader& header) {
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
  return pixels * (OutputBytesPerPixel(header) + (header.lossless ? kLosslessWorkBytes : 0));
}

void DecodeWebpStill(const ByteSource& source, const WebpHeader& header, RowSink& sink,
                     DecodeReport& report) {
  if (WebpStillDecodeBytes(header) > DecodeBudget(source.size()))
    ThrowWebpTooBig(header.width, header.height);
  StillRows rows(header, sink);
  FileFeed feed(source);
  bool complete = false;
  while (!complete && feed.readStep())
    complete = rows.update(feed.data(), feed.available());
  if (rows.sendMissingRows() > 0 || !complete)
    report.add({DecodeWarningKind::DataEndsEarly, PictureFormat::WebP});
}

}  // namespace tavistry
