// Fuzz target for a picture loaded by its file name's extension, the way a
// slot loads it, or from memory by its first bytes, the way standard input is
// (PictureInput.h: the input's first two bytes pick the extension, the pieces
// the file is read in and a small size, the rest is the file). The picture
// goes the slot's way (size, JPEG scale for the thumbnail box, copy), and is
// then decoded again twice: as the slot's thumbnail (DecodeToSize into the
// box, its colours converted as its file describes them) and straight into
// the small size (StretchPicture). Each must agree to the bit with the copy,
// stretched where the thumbnail does not fit or to the small size (and for
// the thumbnail converted by the picture's colour plan), or fail alike; the
// copy must have the size the picture reported before decoding, and a file
// read in small pieces must give what one read gives, warnings included.
// Pictures larger than PictureLimit.h allows are skipped before decoding.
// Other failures must be ImagingError or std::bad_alloc.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "PictureInput.h"
#include "PictureLimit.h"
#include "imaging/ImagingError.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/decode/Picture.h"
#include "imaging/pipeline/ChooseJpegScale.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "imaging/pipeline/FitInBox.h"
#include "imaging/pipeline/StretchPicture.h"
#include "imaging/resample/StretchUtils.h"

namespace {

using tavistry::Bitmap;
using tavistry::Picture;

constexpr std::int32_t kThumbnailBox = 117;  // the side of a slot's thumbnail box

// The folder the input is written to for loading, one per fuzzing process,
// removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base != nullptr ? base : "/tmp") + "/tavistry-fuzz-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr)
      std::abort();
  }
  ~ScratchFolder() { ::rmdir(path_.c_str()); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Writes the bytes to a file named with extension and returns its path.
  std::string write(std::string_view extension, const std::uint8_t* data, std::size_t size) const {
    const std::string path = path_ + "/picture." + std::string(extension);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush())
      std::abort();
    return path;
  }

 private:
  std::string path_;
};

// What a picture is loaded from: the file at path, read in pieces of
// pieceBytes, or bytes when path is empty.
struct PictureSource {
  std::string path;
  std::size_t pieceBytes = tavistry::kDefaultPieceBytes;
  std::span<const std::uint8_t> bytes;
};

void Load(Picture& picture, const PictureSource& source) {
  if (source.path.empty()) {
    picture.loadFromMemory(source.bytes);
  } else {
    picture.loadFromFile(source.path, tavistry::OrientationUse::Upright, source.pieceBytes);
  }
}

// A decode's result: the pixels, or the text of the ImagingError it threw.
using Outcome = std::variant<Bitmap, std::string>;

template <class Decode>
Outcome OutcomeOf(Decode&& decode) {
  try {
    return decode();
  } catch (const tavistry::ImagingError& error) {
    return std::string(error.what());
  }
}

bool SameBitmaps(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.pixelFormat() != b.pixelFormat() ||
      a.transparent() != b.transparent() || a.transparentColour() != b.transparentColour()) {
    return false;
  }
  const std::size_t bytes = tavistry::RowPixelBytes(a.width(), a.pixelFormat());
  for (std::int32_t y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.row(y), b.row(y), bytes) != 0)
      return false;
  }
  return true;
}

[[noreturn]] void Disagree(const char* what, std::int32_t width, std::int32_t height) {
  std::cerr << "stretching to " << width << " x " << height << ": " << what << "\n";
  std::abort();
}

// The picture loaded again and decoded by decode, as the slot and the sheet
// decode it: a JPEG keeps the pixels of its copy, and would stretch those instead.
template <class Decode>
Outcome Decoded(const PictureSource& source, Decode&& decode) {
  return OutcomeOf([&] {
    Picture picture;
    Load(picture, source);
    return decode(picture);
  });
}

// The picture decoded straight into width x height must be the copy, stretched
// there when stretch is set and converted as colours plans, or fail with the
// copy's failure.
void CheckAgainstCopy(const Outcome& decoded, const Outcome& copy, bool stretch, std::int32_t width,
                      std::int32_t height, const tavistry::ColourPlan& colours) {
  if (const auto* failure = std::get_if<std::string>(&copy)) {
    const auto* decodedFailure = std::get_if<std::string>(&decoded);
    if (decodedFailure == nullptr || *decodedFailure != *failure)
      Disagree("the copy failed, the decoded picture did not fail alike", width, height);
    return;
  }
  if (!std::holds_alternative<Bitmap>(decoded))
    Disagree("the decoded picture failed, the copy did not", width, height);
  const Bitmap& result = std::get<Bitmap>(decoded);
  tavistry::fuzz::ReadEveryPixelByte(result);
  Bitmap expected = std::get<Bitmap>(copy);
  if (stretch)
    tavistry::StretchBitmap(&expected, width, height);
  tavistry::ApplyColourPlan(colours, expected);
  if (!SameBitmaps(result, expected))
    Disagree("the decoded picture differs from the copy", width, height);
}

// An outcome and its warnings in a line, for a disagreement's report.
std::string Described(const Outcome& outcome, const tavistry::DecodeReport& report) {
  std::string text;
  if (const auto* failure = std::get_if<std::string>(&outcome)) {
    text = "failed: " + *failure;
  } else {
    const Bitmap& bitmap = std::get<Bitmap>(outcome);
    text = "decoded " + std::to_string(bitmap.width()) + " x " + std::to_string(bitmap.height());
  }
  for (const tavistry::DecodeWarning& warning : report.warnings()) {
    text += "; warning " + std::to_string(static_cast<int>(warning.kind)) + " x" +
            std::to_string(warning.count) + " \"" + warning.detail + "\"";
  }
  return text;
}

// A file read in small pieces must give what one read gives: the copy (or its
// failure) and the warnings.
void CheckAgainstOneRead(const PictureSource& source, tavistry::JpegScale scale,
                         const Outcome& copy, const tavistry::DecodeReport& warnings) {
  if (source.path.empty() || source.pieceBytes == tavistry::kDefaultPieceBytes)
    return;
  PictureSource whole = source;
  whole.pieceBytes = tavistry::kDefaultPieceBytes;
  Picture picture;
  Load(picture, whole);
  picture.setDecodeScale(scale);
  const Outcome oneRead = OutcomeOf([&] {
    Bitmap bitmap;
    picture.copyTo(bitmap);
    return bitmap;
  });
  const bool bothFailedAlike = std::holds_alternative<std::string>(copy) &&
                               std::holds_alternative<std::string>(oneRead) &&
                               std::get<std::string>(copy) == std::get<std::string>(oneRead);
  const bool bothSame = std::holds_alternative<Bitmap>(copy) &&
                        std::holds_alternative<Bitmap>(oneRead) &&
                        SameBitmaps(std::get<Bitmap>(copy), std::get<Bitmap>(oneRead));
  if (!(bothFailedAlike || bothSame) || picture.warnings().warnings() != warnings.warnings()) {
    std::cerr << "read in pieces of " << source.pieceBytes << " bytes: not what one read gives\n"
              << "  in pieces: " << Described(copy, warnings) << "\n"
              << "  one read:  " << Described(oneRead, picture.warnings()) << "\n";
    std::abort();
  }
}

void LoadAsSlot(const PictureSource& source, tavistry::fuzz::SmallSize small) {
  Picture picture;
  Load(picture, source);
  if (picture.width() < 0 || picture.height() < 0)
    std::abort();
  // The full size: what a decoder works through at any scale.
  if (tavistry::fuzz::TooLargeToDecode(picture.width(), picture.height()))
    return;
  tavistry::ChooseJpegScale(picture, kThumbnailBox, kThumbnailBox);
  const std::int32_t width = picture.width(), height = picture.height();
  const Outcome copy = OutcomeOf([&] {
    Bitmap bitmap;
    picture.copyTo(bitmap);
    if (bitmap.width() != width || bitmap.height() != height)
      std::abort();
    tavistry::fuzz::ReadEveryPixelByte(bitmap);
    return bitmap;
  });
  CheckAgainstOneRead(source, picture.decodeScale(), copy, picture.warnings());
  // The slot's thumbnail: stretched when it does not fit the box, as decoded
  // when it does, converted as the picture's plan says.
  std::int32_t fittedWidth = kThumbnailBox, fittedHeight = kThumbnailBox;
  const bool scaled = tavistry::FitInBox(fittedWidth, fittedHeight, width, height);
  tavistry::ColourPlan colours = tavistry::ColoursAreSrgb{};
  const Outcome thumbnail = Decoded(source, [&colours](Picture& slotPicture) {
    Bitmap fitted = tavistry::DecodeToSize(slotPicture, kThumbnailBox, kThumbnailBox,
                                           tavistry::SizeRule::FitIntoBox);
    colours = slotPicture.colourPlan();
    return fitted;
  });
  CheckAgainstCopy(thumbnail, copy, scaled, fittedWidth, fittedHeight, colours);
  // Any other size, at the same scale: shrunk, kept or enlarged.
  const tavistry::JpegScale scale = picture.decodeScale();
  CheckAgainstCopy(Decoded(source,
                           [&](Picture& stretchedPicture) {
                             stretchedPicture.setDecodeScale(scale);
                             return tavistry::StretchPicture(stretchedPicture, small.width,
                                                             small.height);
                           }),
                   copy, true, small.width, small.height, tavistry::ColoursAreSrgb{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < tavistry::fuzz::kPictureInputHeaderBytes)
    return 0;
  static const ScratchFolder folder;
  const std::span<const std::uint8_t> file(data + tavistry::fuzz::kPictureInputHeaderBytes,
                                           size - tavistry::fuzz::kPictureInputHeaderBytes);
  const std::string_view extension = tavistry::fuzz::PictureExtensionOf(data[0]);
  PictureSource source;
  if (extension == tavistry::fuzz::kFromMemory) {
    source.bytes = file;
  } else {
    source.path = folder.write(extension, file.data(), file.size());
    source.pieceBytes = tavistry::fuzz::PieceBytesOf(data[0]);
  }
  try {
    LoadAsSlot(source, tavistry::fuzz::SmallSizeOf(data[1]));
  } catch (const tavistry::ImagingError&) {
  } catch (const std::bad_alloc&) {
  }
  if (!source.path.empty())
    ::unlink(source.path.c_str());
  return 0;
}
