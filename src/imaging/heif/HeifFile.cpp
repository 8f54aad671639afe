// libheif's reading of a file: its boxes at once, its primary image on demand.
#include "HeifFile.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "HeifColours.h"

namespace tavistry {
namespace {

// libheif's own limit on an image's side, which it applies unless told
// otherwise.
constexpr int kLibheifSideLimit = 32768;

// The largest block a coded picture is padded to: AV1's superblock (HEVC's
// coding tree block is at most 64).
constexpr int kLargestCodingBlock = 128;

// The fewest bytes a pixel of any decoded image takes: one 8-bit sample each
// of red, green and blue.
constexpr std::uint64_t kLeastPixelBytes = 3;

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

std::uint64_t DecodedHeifBytes(const HeifHeader& header) noexcept {
  const std::uint64_t channels = header.alpha ? 4 : 3;
  const std::uint64_t sampleBytes = header.lumaBits > 8 ? 2 : 1;
  return static_cast<std::uint64_t>(header.size.width) *
         static_cast<std::uint64_t>(header.size.height) * channels * sampleBytes;
}

int HeifSideLimit(std::uint64_t budget) noexcept {
  return static_cast<int>(std::min<std::uint64_t>(budget / kLeastPixelBytes, kLibheifSideLimit));
}

HeifFile::HeifFile(const ByteSource& source, const HeifFileFacts& facts, std::uint64_t budget)
    : reader_(source), facts_(facts), budget_(budget), context_(heif_context_alloc()) {
  if (source.size() == 0)
    ThrowHeifFault({ImagingFailure::EmptyFile, facts.format});
  if (!context_)
    throw std::bad_alloc();
  heif_context_set_maximum_image_size_limit(context_.get(), HeifSideLimit(budget));
  const heif_error read = heif_context_read_from_reader(
      context_.get(), &HeifSourceReader::Functions(), &reader_, nullptr);
  if (read.code != heif_error_Ok)
    fail(read, HeifStage::Boxes);
  heif_image_handle* primary = nullptr;
  const heif_error found = heif_context_get_primary_image_handle(context_.get(), &primary);
  primary_.reset(primary);
  if (found.code != heif_error_Ok)
    fail(found, HeifStage::Boxes);
  header_.size = {heif_image_handle_get_width(primary), heif_image_handle_get_height(primary)};
  header_.alpha = heif_image_handle_has_alpha_channel(primary) != 0;
  header_.lumaBits = std::max(8, heif_image_handle_get_luma_bits_per_pixel(primary));
  header_.colours = HeifColourDescription(primary);
  if (header_.size.width <= 0 || header_.size.height <= 0) {
    ThrowHeifFault({ImagingFailure::DamagedHeader, facts.format, "size " + SizeText(header_.size)});
  }
}

HeifImagePtr HeifFile::decode(int threads) const {
  if (DecodedHeifBytes(header_) > budget_) {
    ImagingFault fault = OutOfMemoryFault(header_.size.width, header_.size.height);
    fault.format = facts_.format;
    ThrowHeifFault(std::move(fault));
  }
  limitSidesToIspe();
  // libheif's own default is four threads per picture, whatever else runs:
  // the caller knows how the cores are shared.
  heif_context_set_max_decoding_threads(context_.get(), std::max(1, threads));
  const HeifDecodingOptionsPtr options(heif_decoding_options_alloc());
  if (!options)
    throw std::bad_alloc();
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  const heif_error error = heif_decode_image(
      primary_.get(), &decoded, heif_colorspace_RGB,
      header_.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  HeifImagePtr image(decoded);
  if (error.code != heif_error_Ok)
    fail(error, HeifStage::Pixels);
  requireAsHeaderSays(*image);
  return image;
}

void HeifFile::limitSidesToIspe() const {
  // libheif 1.15 makes a grid image at the size its grid box declares, held
  // only to its side limit: a few bytes could make it set aside thousands of
  // pixels a side before the size check after decoding. The ispe box gives
  // the size the image has before rotation and cropping, which a grid's
  // output has too; a coded picture may exceed it by its padding to whole
  // coding blocks. libheif refuses a side that reaches its limit.
  const int ispeSide = std::max(heif_image_handle_get_ispe_width(primary_.get()),
                                heif_image_handle_get_ispe_height(primary_.get()));
  if (ispeSide > 0 && ispeSide < kLibheifSideLimit - kLargestCodingBlock)
    heif_context_set_maximum_image_size_limit(context_.get(), ispeSide + kLargestCodingBlock + 1);
}

void HeifFile::requireAsHeaderSays(const heif_image& image) const {
  // libheif 1.15 hands out what the codec's stream holds, whatever size the
  // ispe box claims; a picture must come out at the size it reported.
  const PictureSize decoded = {heif_image_get_primary_width(&image),
                               heif_image_get_primary_height(&image)};
  if (decoded != header_.size) {
    ThrowHeifFault({ImagingFailure::DamagedData, facts_.format,
                    "the coded picture is " + SizeText(decoded) + ", its header says " +
                        SizeText(header_.size)});
  }
  if (heif_image_get_bits_per_pixel_range(&image, heif_channel_interleaved) != 8)
    throw AssertionFailure();  // libheif reduces every depth to the 8 bits asked for
}

void HeifFile::fail(const heif_error& error, HeifStage stage) const {
  if (reader_.readFailure())
    std::rethrow_exception(reader_.readFailure());
  ThrowHeifError(error, stage, facts_, header_.size);
}

}  // namespace tavistry
