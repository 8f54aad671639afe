// The errors a picture operation raises. The message is the text the window
// shows or swallows (UTF-8); the fault beside it says what went wrong as data,
// so that another front end can word it in its own language without reading
// the message.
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
};

// The faults with details beyond a format and a text.
inline ImagingFault WrongFormatFault(PictureFormat expected, PictureFormat startsLike) {
  ImagingFault fault(ImagingFailure::WrongFormat, expected);
  fault.startsLike = startsLike;
  return fault;
}
inline ImagingFault CannotReadFault(int systemError) {
  ImagingFault fault(ImagingFailure::CannotRead, PictureFormat::Unknown);
  fault.systemError = systemError;
  return fault;
}
inline ImagingFault OutOfMemoryFault(std::int64_t width, std::int64_t height) {
  ImagingFault fault(ImagingFailure::OutOfMemory, PictureFormat::Unknown);
  fault.width = width;
  fault.height = height;
  return fault;
}

class ImagingError : public std::runtime_error {
 public:
  // An error without a recorded kind: Unspecified, the message as the detail.
  explicit ImagingError(const std::string& message)
      : std::runtime_error(message),
        fault_(ImagingFailure::Unspecified, PictureFormat::Unknown, message) {}
  ImagingError(const std::string& message, ImagingFault fault)
      : std::runtime_error(message), fault_(std::move(fault)) {}

  const ImagingFault& fault() const noexcept { return fault_; }

 private:
  ImagingFault fault_;
};

// A broken precondition inside the imaging core; the message is always
// "Assertion failure".
class AssertionFailure : public std::logic_error {
 public:
  AssertionFailure() : std::logic_error("Assertion failure") {}
};

}  // namespace tavistry
