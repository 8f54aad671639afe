// Every English text of a picture's failure or damage, worded from its kind,
// format and details.
#include "cli/pictures/PictureMessages.h"

#include <cstring>
#include <new>
#include <vector>

#include "cli/pictures/ShownName.h"
#include "files/FileWriteError.h"
#include "imaging/decode/PictureFormats.h"

namespace tavistry {
namespace {

// Used only when the fault's format is known, to explain why the content and the name disagree.
constexpr const char* kChosenByExtension = "the decoder is chosen by the extension";

// Unknown falls through to "picture", so messages read like "damaged picture data"; the return
// after the switch also covers any value the switch does not list.
std::string FormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg:
      return "JPEG";
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Bmp:
      return "BMP";
    case PictureFormat::Icon:
      return "icon";
    case PictureFormat::Wmf:
      return "WMF";
    case PictureFormat::Emf:
      return "EMF";
    case PictureFormat::Gif:
      return "GIF";
    case PictureFormat::Tiff:
      return "TIFF";
    case PictureFormat::WebP:
      return "WebP";
    case PictureFormat::Heif:
      return "HEIF";
    case PictureFormat::Avif:
      return "AVIF";
    case PictureFormat::Unknown:
      break;
  }
  return "picture";
}

// "(supported: .jpg .jpeg .png .bmp .webp ...)": the extensions of the formats with pixels.
std::string SupportedTypes() {
  return "(supported: " + ExtensionsWithPixels(" ") + ")";
}

// "JPEG, PNG, BMP, WebP, HEIF or AVIF": the formats with pixels.
std::string FormatsWithPixels() {
  // The names keep the order of PictureFormats(), filtered to those with pixels.
  std::vector<std::string> names;
  for (const PictureFormatEntry& entry : PictureFormats()) {
    if (entry.hasPixels)
      names.push_back(FormatName(entry.format));
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // " or " goes only before the last name: three names A, B, C give "A, B or C", two give "A or
    // B", one gives just A.
    if (i > 0)
      list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

// "a PNG file", "an icon file".
std::string FileOfFormat(PictureFormat format) {
  const std::string name = FormatName(format);
  // The article comes from this fixed list of names: "an EMF file" but "a PNG file"; a new format
  // name with a vowel sound gets "a" unless it is added here.
  const bool vowelSound = name == "icon" || name == "EMF" || name == "AVIF";
  return (vowelSound ? "an " : "a ") + name + " file";
}

// " (detail)", or nothing for an empty detail.
std::string InParentheses(const std::string& detail) {
  // An empty detail gives an empty string, so callers can append the result without checking.
  return detail.empty() ? "" : " (" + detail + ")";
}

std::string WhatItStartsLike(PictureFormat startsLike) {
  if (startsLike == PictureFormat::Unknown)
    return "its first bytes match no picture type known here";
  return "it starts like " + FileOfFormat(startsLike);
}

std::string WrongFormatReason(const ImagingFault& fault) {
  // An unknown format means the kind was told by the first bytes alone, so the message lists every
  // format with pixels instead of naming one.
  if (fault.format == PictureFormat::Unknown) {
    return "not a " + FormatsWithPixels() + " picture (" + WhatItStartsLike(fault.startsLike) + ")";
  }
  return "not " + FileOfFormat(fault.format) + " (" + WhatItStartsLike(fault.startsLike) + "; " +
         kChosenByExtension + ")";
}

std::string UnsupportedTypeReason(const std::string& extension) {
  if (extension.empty())
    return "unsupported picture type: the name has no extension " + SupportedTypes();
  // The extension is part of the user's file name, so it goes through ShownName like any name.
  return "unsupported picture type ." + ShownName(extension) + " " + SupportedTypes();
}

std::string CannotReadReason(int systemError) {
  // A system error of 0 marks a path that is not a regular file; otherwise strerror words it, for
  // example EACCES gives "cannot read: Permission denied".
  return std::string("cannot read: ") +
         (systemError == 0 ? "not a regular file" : std::strerror(systemError));
}

// A codec without its decoder: what is missing, so that the user knows what to
// install ("libheif has no HEVC decoder installed").
std::string UnsupportedCodecReason(const ImagingFault& fault) {
  // With detail "HEVC" the result is "cannot decode this HEIF file: libheif has no HEVC decoder
  // installed".
  const std::string missing = fault.detail.empty()
                                  ? "no decoder installed for its codec"
                                  : "no " + ShownName(fault.detail) + " decoder installed";
  return "cannot decode this " + FormatName(fault.format) + " file: libheif has " + missing;
}

std::string WriteFailureReason(const FileWriteError& error) {
  std::string text;
  switch (error.failure()) {
    case FileWriteFailure::ReadOnlyFile:
      text = "the file is read-only; it was left as it was";
      break;
    case FileWriteFailure::NotRegularFile:
      text = "not a regular file; nothing was written to it";
      break;
    case FileWriteFailure::SystemError:
      // The std::error_code carries the system's own wording.
      text = error.code().message();
      break;
  }
  // The note is appended whichever of the three failures it was.
  if (error.oldContentMayBeDamaged())
    text += " (the file was being rewritten in place; its old content may be lost)";
  return text;
}

std::string OutOfMemoryReason(const ImagingFault& fault) {
  // Zero or negative dimensions mean the size is not known, so none is shown.
  if (fault.width <= 0 || fault.height <= 0)
    return "out of memory";
  return "out of memory for a " + std::to_string(fault.width) + " x " +
         std::to_string(fault.height) + " picture";
}

}  // namespace

std::string FailureReason(const ImagingFault& fault) {
  // Worked out once for the cases that put the format's name into the sentence.
  const std::string format = FormatName(fault.format);
  switch (fault.kind) {
    case ImagingFailure::UnsupportedType:
      // For this kind the detail holds the extension, which may be empty.
      return UnsupportedTypeReason(fault.detail);
    case ImagingFailure::CannotRead:
      return CannotReadReason(fault.systemError);
    case ImagingFailure::EmptyFile:
      return "empty file";
    case ImagingFailure::WrongFormat:
      return WrongFormatReason(fault);
    case ImagingFailure::HeaderEndsEarly:
      return format + " data ends inside its header";
    case ImagingFailure::DataEndsEarly:
      return format + " data ends before the picture does" + InParentheses(fault.detail);
    case ImagingFailure::DamagedHeader:
      return "damaged " + format + " header" + InParentheses(fault.detail);
    case ImagingFailure::DamagedData:
      return "damaged " + format + " data" + InParentheses(fault.detail);
    case ImagingFailure::Unsupported:
      return "unsupported kind of " + format + " file" + InParentheses(fault.detail);
    case ImagingFailure::NoPixels:
      return FileOfFormat(fault.format) + " has no pixels to draw " + SupportedTypes();
    case ImagingFailure::OutOfMemory:
      return OutOfMemoryReason(fault);
    case ImagingFailure::FileChanged:
      return "the file changed while it was being read" + InParentheses(fault.detail);
    case ImagingFailure::EncoderFailure:
      return "cannot encode the sheet as " + format + InParentheses(fault.detail);
    case ImagingFailure::UnsupportedCodec:
      return UnsupportedCodecReason(fault);
    case ImagingFailure::NewerLayout:
      // Not damaged: a newer libheif reads it.
      return "cannot read this " + format + " file with this libheif: its layout is newer" +
             InParentheses(fault.detail);
    case ImagingFailure::Unspecified:
      break;
  }
  // Unspecified faults show their detail as it stands, or a generic sentence when there is none.
  return fault.detail.empty() ? "the picture cannot be used" : fault.detail;
}

std::string FailureReason(const std::exception& error) {
  // The casts are tried in this order, and anything that matches none falls back to the
  // exception's own what() text.
  if (const auto* imaging = dynamic_cast<const ImagingError*>(&error))
    return FailureReason(imaging->fault());
  // Only a write failure is prefixed with its path.
  if (const auto* writing = dynamic_cast<const FileWriteError*>(&error))
    return ShownName(writing->path()) + ": " + WriteFailureReason(*writing);
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return "out of memory";
  return error.what();
}

std::string WarningText(const DecodeWarning& warning) {
  const std::string format = FormatName(warning.format);
  switch (warning.kind) {
    case DecodeWarningKind::DataEndsEarly:
      // A PNG file whose rows are not all there fails instead.
      if (warning.format == PictureFormat::Png)
        return "PNG file ends early, after its last row (no IEND chunk)";
      return format + " data ends early; the picture is incomplete";
    case DecodeWarningKind::DamagedData: {
      std::string detail = warning.detail;
      // With detail "bad marker" and count 3 this gives "(bad marker; 3 places)"; with an empty
      // detail it gives "(3 places)"; a count of 1 adds nothing.
      if (warning.count > 1)
        detail += (detail.empty() ? "" : "; ") + std::to_string(warning.count) + " places";
      return "damaged " + format + " data, decoded as far as it goes" + InParentheses(detail);
    }
    case DecodeWarningKind::NoPixels:
      break;
  }
  // Reached for NoPixels, and for any kind the switch does not list.
  return "empty file, nothing to draw";
}

std::string WarningText(const ColourWarning& warning) {
  // Put in parentheses once, then appended to whichever sentence the kind chooses.
  const std::string detail = InParentheses(warning.detail);
  std::string what;
  switch (warning.kind) {
    case ColourWarningKind::DamagedProfile:
      what = "damaged colour profile ignored" + detail;
      break;
    case ColourWarningKind::MismatchedProfile:
      what = "colour profile made for other colours than the picture's ignored" + detail;
      break;
    case ColourWarningKind::UnusableProfile:
      what = "colour profile that gives no conversion to sRGB ignored" + detail;
      break;
    case ColourWarningKind::HighDynamicRange:
      what = "high dynamic range picture (PQ or HLG), not converted" + detail;
      break;
    case ColourWarningKind::UnknownColourDescription:
      what = "colour description not understood" + detail;
      break;
  }
  // Every colour warning ends the same way, because the picture is still drawn, only without
  // conversion.
  return what + "; colours drawn as stored";
}

}  // namespace tavistry
