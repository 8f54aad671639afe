// libheif's error codes sorted into fault kinds.
#include "HeifFailure.h"

#include <algorithm>

#include "imaging/format/PictureSignature.h"

namespace tavistry {
namespace {

bool EndsEarly(const heif_error& error) {
  return error.subcode == heif_suberror_End_of_data;
}

// A file that cuts short is told by its boxes, whatever libheif makes of the
// missing part (a missing box, an image's data outside the file): a cut in the
// meta box is one in the header, a cut after it one in the images' data.
ImagingFailure CutShort(HeifEnding ending) {
  return ending == HeifEnding::InImageData ? ImagingFailure::DataEndsEarly
                                           : ImagingFailure::HeaderEndsEarly;
}

ImagingFailure FailureOfBoxes(const heif_error& error, const HeifFileFacts& facts) {
  if (!facts.startsWithFtyp)
    return ImagingFailure::WrongFormat;
  if (facts.ending != HeifEnding::Whole)
    return CutShort(facts.ending);
  if (error.code == heif_error_Unsupported_filetype)
    return ImagingFailure::WrongFormat;
  return EndsEarly(error) ? ImagingFailure::HeaderEndsEarly : ImagingFailure::DamagedHeader;
}

ImagingFailure FailureOf(const heif_error& error, HeifStage stage, const HeifFileFacts& facts) {
  // libheif knows nothing of the layout, so whatever it says of the file
  // (no meta box, a file type it does not take) comes from that.
  if (stage == HeifStage::Boxes && facts.startsWithFtyp && !facts.newerLayoutBrand.empty())
    return ImagingFailure::NewerLayout;
  switch (error.code) {
    case heif_error_Unsupported_feature:
      // libheif 1.15 says Unsupported_codec when no decoder for a codec it
      // knows is installed, and Unsupported_image_type for an image of a
      // codec it has no decoder for at all (VVC).
      if (error.subcode == heif_suberror_Unsupported_codec ||
          error.subcode == heif_suberror_Unsupported_image_type) {
        return ImagingFailure::UnsupportedCodec;
      }
      return ImagingFailure::Unsupported;
    case heif_error_Memory_allocation_error:
      // Security_limit_exceeded among them: a side beyond the limit set. At
      // decode that limit is the image's own size, so a coded picture or a
      // grid larger than it is damaged data, not a lack of memory.
      if (stage == HeifStage::Pixels && error.subcode == heif_suberror_Security_limit_exceeded)
        return ImagingFailure::DamagedData;
      return ImagingFailure::OutOfMemory;
    default:
      // Invalid input, the decoder plugins' errors (damaged HEVC or AV1
      // data) and anything else libheif may report.
      if (stage == HeifStage::Boxes)
        return FailureOfBoxes(error, facts);
      return EndsEarly(error) ? ImagingFailure::DataEndsEarly : ImagingFailure::DamagedData;
  }
}

// The codec a missing decoder is for: the one the brands promise when libheif
// knows the codec but has no decoder for it, nothing for an image of a codec
// libheif does not know, whatever the brands say.
std::string MissingCodec(const heif_error& error, const HeifFileFacts& facts) {
  return error.subcode == heif_suberror_Unsupported_codec ? facts.codec : std::string();
}

}  // namespace

std::string LibheifMessage(const heif_error& error) {
  // Some of libheif's messages end in a line break; ours are one line each.
  std::string message = error.message != nullptr ? error.message : "";
  std::replace(message.begin(), message.end(), '\n', ' ');
  while (!message.empty() && message.back() == ' ')
    message.pop_back();
  return message;
}

ImagingFault HeifFault(const heif_error& error, HeifStage stage, const HeifFileFacts& facts,
                       PictureSize size) {
  const ImagingFailure failure = FailureOf(error, stage, facts);
  switch (failure) {
    case ImagingFailure::WrongFormat:
      return WrongStartFault(facts.firstBytes, facts.format);
    case ImagingFailure::UnsupportedCodec:
      return {failure, facts.format, MissingCodec(error, facts)};
    case ImagingFailure::NewerLayout:
      return {failure, facts.format,
              "brand " + facts.newerLayoutBrand + "; libheif " + heif_get_version()};
    case ImagingFailure::OutOfMemory: {
      ImagingFault fault = OutOfMemoryFault(size.width, size.height);
      fault.format = facts.format;
      return fault;
    }
    case ImagingFailure::HeaderEndsEarly:
    case ImagingFailure::DataEndsEarly:
      // The kind says it all; libheif's words for a cut file are about its
      // boxes' offsets.
      return {failure, facts.format};
    default:
      return {failure, facts.format, LibheifMessage(error)};
  }
}

void ThrowHeifFault(ImagingFault fault) {
  throw ImagingError(std::move(fault));
}

void ThrowHeifError(const heif_error& error, HeifStage stage, const HeifFileFacts& facts,
                    PictureSize size) {
  ThrowHeifFault(HeifFault(error, stage, facts, size));
}

}  // namespace tavistry
