// The signatures: the fixed bytes each format's files start with (an offset
// for the formats whose container comes first).
#include "imaging/format/PictureSignature.h"

#include <algorithm>
#include <initializer_list>

namespace tavistry {
namespace {

struct Signature {
  PictureFormat format;
  std::size_t offset;
  std::initializer_list<std::uint8_t> bytes;
};

// clang-format off
const Signature kSignatures[] = {
    {PictureFormat::Jpeg, 0,  {0xFF, 0xD8}},
    {PictureFormat::Png,  0,  {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
    {PictureFormat::Bmp,  0,  {'B', 'M'}},
    {PictureFormat::Gif,  0,  {'G', 'I', 'F', '8'}},
    {PictureFormat::Tiff, 0,  {'I', 'I', '*', 0}},
    {PictureFormat::Tiff, 0,  {'M', 'M', 0, '*'}},
    {PictureFormat::WebP, 8,  {'W', 'E', 'B', 'P'}},  // after "RIFF" and the size
    {PictureFormat::Icon, 0,  {0, 0, 1, 0}},
    {PictureFormat::Wmf,  0,  {0xD7, 0xCD, 0xC6, 0x9A}},  // the placeable header's key
    {PictureFormat::Emf,  40, {' ', 'E', 'M', 'F'}},      // inside the header record
    // The ftyp box that opens an ISO base media file, with its major brand:
    // HEVC pictures and sequences, the multi-codec image brands, then AV1.
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'i', 'x'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'i', 'm'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'i', 's'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'v', 'c'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'v', 'x'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'v', 'm'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'h', 'e', 'v', 's'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'm', 'i', 'f', '1'}},
    {PictureFormat::Heif, 4,  {'f', 't', 'y', 'p', 'm', 's', 'f', '1'}},
    {PictureFormat::Avif, 4,  {'f', 't', 'y', 'p', 'a', 'v', 'i', 'f'}},
    {PictureFormat::Avif, 4,  {'f', 't', 'y', 'p', 'a', 'v', 'i', 's'}},
};
// clang-format on

bool Matches(std::span<const std::uint8_t> bytes, const Signature& signature) {
  const std::size_t length = signature.bytes.size();
  return bytes.size() >= signature.offset + length &&
         std::equal(signature.bytes.begin(), signature.bytes.end(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(signature.offset));
}

}  // namespace

PictureFormat FormatBySignature(std::span<const std::uint8_t> bytes) {
  for (const Signature& signature : kSignatures) {
    if (Matches(bytes, signature))
      return signature.format;
  }
  return PictureFormat::Unknown;
}

std::vector<std::uint8_t> FirstBytesOf(const ByteSource& source) {
  std::size_t longest = 0;
  for (const Signature& signature : kSignatures)
    longest = std::max(longest, signature.offset + signature.bytes.size());
  std::vector<std::uint8_t> first(longest);
  first.resize(source.readAt(0, first));
  return first;
}

std::span<const std::uint8_t> SignatureOf(PictureFormat format) noexcept {
  for (const Signature& signature : kSignatures) {
    if (signature.format == format)
      return {signature.bytes.begin(), signature.bytes.size()};
  }
  return {};
}

ImagingFault WrongStartFault(std::span<const std::uint8_t> file, PictureFormat expected) {
  if (file.empty())
    return {ImagingFailure::EmptyFile, expected};
  return WrongFormatFault(expected, FormatBySignature(file));
}

}  // namespace tavistry
