// libheif's error codes sorted into fault kinds.
#include "HeifFailure.h"

#include "imaging/format/PictureSignature.h"

namespace tavistry {
namespace {

bool EndsEarly(const heif_error& error) {
  return error.subcode == heif_suberror_End_of_data;
}

bool MissesItsCodec(const heif_error& error) {
  // libheif 1.15 says Unsupported_codec when no decoder plugin for a codec it
  // knows is registered, and Unsupported_image_type for an item of a codec
  // it has no decoder for at all (VVC).
  return error.code == heif_error_Unsupported_feature &&
         (error.subcode == heif_suberror_Unsupported_codec ||
          error.subcode == heif_suberror_Unsupported_image_type);
}

ImagingFailure FailureOf(const heif_error& error, HeifStage stage) {
  const bool boxes = stage == HeifStage::Boxes;
  if (MissesItsCodec(error))
    return ImagingFailure::UnsupportedCodec;
  switch (error.code) {
    case heif_error_Unsupported_filetype:
      return ImagingFailure::WrongFormat;
    case heif_error_Invalid_input:
      if (error.subcode == heif_suberror_No_ftyp_box)
        return ImagingFailure::WrongFormat;
      if (EndsEarly(error))
        return boxes ? ImagingFailure::HeaderEndsEarly : ImagingFailure::DataEndsEarly;
      return boxes ? ImagingFailure::DamagedHeader : ImagingFailure::DamagedData;
    case heif_error_Unsupported_feature:
      return ImagingFailure::Unsupported;
    case heif_error_Memory_allocation_error:
      // Security_limit_exceeded among them: a side beyond the limit set.
      return ImagingFailure::OutOfMemory;
    default:
      // The decoder plugins' errors (damaged HEVC or AV1 data) and anything
      // else libheif may report.
      return boxes ? ImagingFailure::DamagedHeader : ImagingFailure::DamagedData;
  }
}

}  // namespace

ImagingFault HeifFault(const heif_error& error, HeifStage stage, const HeifFileFacts& facts,
                       PictureSize size) {
  const ImagingFailure failure = FailureOf(error, stage);
  switch (failure) {
    case ImagingFailure::WrongFormat:
      return WrongStartFault(facts.firstBytes, facts.format);
    case ImagingFailure::UnsupportedCodec:
      return {failure, facts.format, facts.codec};
    case ImagingFailure::OutOfMemory: {
      ImagingFault fault = OutOfMemoryFault(size.width, size.height);
      fault.format = facts.format;
      return fault;
    }
    default:
      return {failure, facts.format, error.message != nullptr ? error.message : ""};
  }
}

void ThrowHeifFault(ImagingFault fault, const std::string& reason) {
  const char* name = fault.format == PictureFormat::Avif ? "AVIF" : "HEIF";
  throw ImagingError(std::string(name) + " エラー: " + reason, std::move(fault));
}

void ThrowHeifError(const heif_error& error, HeifStage stage, const HeifFileFacts& facts,
                    PictureSize size) {
  ThrowHeifFault(HeifFault(error, stage, facts, size),
                 error.message != nullptr ? error.message : "");
}

}  // namespace tavistry
