// The errors a picture operation raises. They carry what went wrong as data (a
// kind and its facts), never a text for users: each front end words a fault in
// its own language (the window's FailureText, tavistry-sheet's FailureReason).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "imaging/PictureFormat.h"

namespace tavistry {

// What went wrong with a picture, by kind.
enum class ImagingFailure {
  Unspecified,      // no kind recorded; the message is all there is
  UnsupportedType,  // the name's extension is no registered picture type
  CannotRead,       // the file cannot be opened or read
  EmptyFile,        // the file has no bytes
  WrongFormat,      // the bytes are not of the format the decoder reads
  HeaderEndsEarly,  // the data ends inside the header
  DataEndsEarly,    // the data ends inside the image data, too early to decode
  DamagedHeader,    // the header holds values no valid file has
  DamagedData,      // the image data cannot be decoded
  Unsupported,      // a valid file using a feature the decoder does not read
  NoPixels,         // icons and metafiles: a size, but nothing a Bitmap can take
  OutOfMemory,      // memory, or the decode budget, runs out for the picture
  FileChanged,      // the file changed while it was read, or since its size was recorded
  EncoderFailure,   // an encoder refused the sheet
  // A valid file whose pictures are compressed with a codec no installed
  // decoder reads (a HEIF file's HEVC without libheif's HEVC decoder).
  UnsupportedCodec,
  // A file laid out as a later revision of its format defines, which the
  // installed library cannot read (the low-overhead AVIF of brand mif3 for
  // an older libheif): not damaged, only newer than the library.
  NewerLayout,
};

// Which of a reader's own checks refused a file, where one kind and format
// cover several that the window words apart.
enum class FailedCheck {
  None,
  PngSecondHeader,    // a second IHDR chunk
  PngColourType,      // a colour type PNG does not define
  PngCompression,     // a compression method other than 0 (or 1)
  PngFilter,          // a filter method other than 0 (or 1)
  PngInterlace,       // an interlace method other than 0 and 1
  PngGrayBitDepth,    // a gray picture's bit depth
  PngGrayAlphaDepth,  // a gray picture with alpha below 8 bits
  PngBitDepth,        // any other colour type's bit depth
  ShortRead,          // BMP: the file ends inside one of its headers
  SizeSinceRecorded,  // FileChanged: the file or its picture is not the size recorded
};

// The details of a failure; which fields are set depends on the kind.
struct ImagingFault {
  ImagingFault() = default;
  ImagingFault(ImagingFailure failure, PictureFormat of, std::string text = {})
      : kind(failure), format(of), detail(std::move(text)) {}

  ImagingFailure kind = ImagingFailure::Unspecified;
  // The format of the decoder or encoder that failed; Unknown for failures
  // before one is chosen.
  PictureFormat format = PictureFormat::Unknown;
  // WrongFormat: what the first bytes look like.
  PictureFormat startsLike = PictureFormat::Unknown;
  // UnsupportedType: the extension as written in the name (without the dot).
  // UnsupportedCodec: the codec's name ("HEVC", "AV1"), when the file tells it.
  // NewerLayout: the brand that names the layout and the library's version
  // ("brand mif3; libheif 1.15.1").
  // Unspecified: the error's own message. Otherwise the library's own reason
  // (libjpeg's or libpng's message), or for our own decoders the field at
  // fault and its value ("colour type 7"); may be empty.
  std::string detail;
  // CannotRead: the system's errno; 0 when the name is no regular file.
  int systemError = 0;
  // OutOfMemory: the picture's size from its header, when known (else 0).
  std::int64_t width = 0;
  std::int64_t height = 0;
  // CannotRead, FileChanged: the file as it was named, when the reader knows it.
  std::string file;
  // JPEG: libjpeg's message number.
  int libraryCode = 0;
  FailedCheck check = FailedCheck::None;
};

// The faults with details beyond a format and a text.
inline ImagingFault WrongFormatFault(PictureFormat expected, PictureFormat startsLike) {
  ImagingFault fault(ImagingFailure::WrongFormat, expected);
  fault.startsLike = startsLike;
  return fault;
}
inline ImagingFault CannotReadFault(std::string file, int systemError) {
  ImagingFault fault(ImagingFailure::CannotRead, PictureFormat::Unknown);
  fault.file = std::move(file);
  fault.systemError = systemError;
  return fault;
}
inline ImagingFault OutOfMemoryFault(std::int64_t width, std::int64_t height) {
  ImagingFault fault(ImagingFailure::OutOfMemory, PictureFormat::Unknown);
  fault.width = width;
  fault.height = height;
  return fault;
}

// The kind's name as written in the code ("DamagedHeader"), for diagnostics.
constexpr const char* ImagingFailureName(ImagingFailure kind) {
  switch (kind) {
    case ImagingFailure::Unspecified:
      return "Unspecified";
    case ImagingFailure::UnsupportedType:
      return "UnsupportedType";
    case ImagingFailure::CannotRead:
      return "CannotRead";
    case ImagingFailure::EmptyFile:
      return "EmptyFile";
    case ImagingFailure::WrongFormat:
      return "WrongFormat";
    case ImagingFailure::HeaderEndsEarly:
      return "HeaderEndsEarly";
    case ImagingFailure::DataEndsEarly:
      return "DataEndsEarly";
    case ImagingFailure::DamagedHeader:
      return "DamagedHeader";
    case ImagingFailure::DamagedData:
      return "DamagedData";
    case ImagingFailure::Unsupported:
      return "Unsupported";
    case ImagingFailure::NoPixels:
      return "NoPixels";
    case ImagingFailure::OutOfMemory:
      return "OutOfMemory";
    case ImagingFailure::FileChanged:
      return "FileChanged";
    case ImagingFailure::EncoderFailure:
      return "EncoderFailure";
    case ImagingFailure::UnsupportedCodec:
      return "UnsupportedCodec";
    case ImagingFailure::NewerLayout:
      return "NewerLayout";
  }
  return "?";
}

class ImagingError : public std::runtime_error {
 public:
  // what() is a diagnostic (the kind's name and the detail), not a user's text.
  explicit ImagingError(ImagingFault fault)
      : std::runtime_error(Diagnostic(fault)), fault_(std::move(fault)) {}

  const ImagingFault& fault() const noexcept { return fault_; }

 private:
  static std::string Diagnostic(const ImagingFault& fault) {
    std::string text = ImagingFailureName(fault.kind);
    if (!fault.detail.empty())
      text += ": " + fault.detail;
    return text;
  }

  ImagingFault fault_;
};

// A broken precondition inside the imaging core; the message is always
// "Assertion failure".
class AssertionFailure : public std::logic_error {
 public:
  AssertionFailure() : std::logic_error("Assertion failure") {}
};

}  // namespace tavistry
